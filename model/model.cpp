// TModel: construction, new document and the element-list wrappers.
#include "model.h"

TModel::TModel()
{
    Reset();
}

TModel::~TModel()
{
    elements.Clear();
}

void TModel::Reset()
{
    // Clear drops the results and the elements and resets the mesh flags first; the lines after it
    // restore the parameters and view settings that a new document starts with.
    Clear();
    timeRange = "100u 1";
    grid.ResetSpacing();
    splitX = splitY = splitZ = 1;
    ambient = 0.0;
    meshed = checked = overlapFound = false;
    clipX = clipY = clipZ = 0;
    scaleMax = 0;
    nodes.Clear();
}

void TModel::Clear()
{
    results.Clear();
    elements.Clear();
    meshed = checked = overlapFound = false;
}

TLayer* TModel::AddElement()
{
    // Any change to the list makes the old mesh and check stale, so the next Mesh builds the grid
    // lines again instead of returning at once.
    meshed = checked = overlapFound = false;
    return elements.AddNew(this);
}

bool TModel::RemoveElement(TLayer* element)
{
    meshed = checked = overlapFound = false;
    return elements.Remove(element);
}

bool TModel::RemoveElementAt(int index)
{
    meshed = checked = overlapFound = false;
    return elements.RemoveAt(index);
}

TLayer* TModel::CopyElement(int index)
{
    meshed = checked = overlapFound = false;
    return elements.DuplicateAt(index);
}

void TModel::ToggleVisible(int index)
{
    // At answers null for an index outside 0..count-1, so an invalid index changes nothing.
    TLayer* p = elements.At(index);
    if (p == nullptr)
        return;
    p->visible = !p->visible;
    // Array copies whose master is this element take on its new visibility, so a primary and its
    // copies show or hide together.
    for (int i = 0; i < elements.GetCount(); ++i)
        if (elements.Item(i)->master == p)
            elements.Item(i)->visible = p->visible;
}
