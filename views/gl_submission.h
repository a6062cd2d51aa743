// How the OpenGL model pass hands its geometry to GL. By default the triangles and wire lines
// of the cells are collected into arrays and sent with glDrawArrays in the order in which they
// were made, which gives the same picture as sending every vertex in immediate mode at a
// fraction of the cost; immediate mode stays available to compare the two.
#pragma once

namespace vexal_views
{
enum class GLSubmission
{
    Arrays,
    Immediate,
};

void SetGLSubmission(GLSubmission submission);
GLSubmission GetGLSubmission();
} // namespace vexal_views
