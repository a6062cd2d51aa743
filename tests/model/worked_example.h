// The netlist of the worked one-cell example: a 1 mm cube with power text PWL(0 1 1 1),
// source node 1 and corners 2..5, up to the ".print tran" lines, which depend on the mode.
#pragma once

inline constexpr char kWorkedExampleNetwork[] = "VEXAL NETZLISTE\n"
                                                "V1 0 1 DC 0 PWL(0 1 1 1)\n"
                                                "RV1 1 0 1Meg\n"
                                                "R1 3 2 16\n"
                                                "R2 5 4 16\n"
                                                "R3 4 2 16\n"
                                                "R4 5 3 16\n"
                                                "R5 2 0 16\n"
                                                "R6 3 0 16\n"
                                                "R7 4 0 16\n"
                                                "R8 5 0 16\n"
                                                "C1 2 0 0.125\n"
                                                "C2 3 0 0.125\n"
                                                "C3 4 0 0.125\n"
                                                "C4 5 0 0.125\n"
                                                "G1 2 0 1 0 0.25\n"
                                                "G2 4 0 1 0 0.25\n"
                                                "G3 3 0 1 0 0.25\n"
                                                "G4 5 0 1 0 0.25\n"
                                                ".tran 100u 1\n"
                                                "\n";
