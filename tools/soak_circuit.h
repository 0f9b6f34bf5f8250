// The circuit of the soak: a small nonlinear netlist (a diode rectifier driving a MOS inverter)
// of 101 time points, analysed over and over in one process by the soak test and tranzel-soak.
#pragma once

constexpr char soakNetlist[] =
    "Soak: retificador com diodo e inversor MOS\n"
    "V1 in 0 SIN(0 5 10000 0 0 0 10)\n"
    "R1 in a 100\n"
    "D1 a out\n"
    "C1 out 0 1e-6\n"
    "R2 out 0 1e3\n"
    "M1 d out 0 0 NMOS L=1e-6 W=10e-6\n"
    "R3 vdd d 1e3\n"
    "V2 vdd 0 DC 5\n"
    ".TRAN 1e-4 1e-6 BE\n";

constexpr unsigned soakRestartSeed = 1;
