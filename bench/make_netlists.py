#!/usr/bin/env python3
"""Writes the benchmark circuits into bench/circuits/: for every circuit and method a Tranzel
netlist (NAME_METHOD.net) and its twin for ngspice (NAME_METHOD.cir) describing the same circuit
with the same models, the same method and the same 100 000 time points.

Besides the methods, OP, DC and AC stand for the analyses without time: NAME_op.net asks for the
operating point of the circuit (.OP), NAME_dc.net for its DC sweep (.DC), NAME_ac.net for its
frequency response (.AC, its input source given the field AC 1), and their twins make ngspice's
op, dc and ac of the same circuit, writing every variable as well (for ac, each variable's real
and imaginary parts, as ngspice writes complex vectors; our table holds magnitude and phase).

Every circuit is written as people write netlists: the sources first, then element by element,
stage by stage (each inverter's NMOS and PMOS transistors together). Gauss-Jordan eliminates in
the order of the variables, and nodes are numbered in order of first appearance, so the order of
the lines changes the fill of the elimination; the benchmark measures other orders too:
- NAME_shuffleS: the element lines of the CMOS chain and the RC ladder in a random order drawn
  with the fixed seed S (TRAP only), a K line kept after both its inductors;
- NAME_present: the CMOS circuits in the order the benchmark used before, every NMOS line, then
  every PMOS line, the sources last, which keeps the supply's node after the stages (TRAP only).
The twins list their lines in the same order.

The twins follow these rules, so that both programs compute the same thing:
- `.tran TSTEP TSTOP 0 TSTEP`: the largest step equals our fixed step, so ngspice computes at
  least as many points as we do;
- the same method: trap, gear with maxord=2, and backward Euler as gear with maxord=1;
- every variable written to a file with wrdata, as our table holds every variable;
- level-1 MOS with KP = 2 K, VTO = VT (negative for PMOS, the SPICE sign), LAMBDA = Lambda and
  the two gate capacitors written out, as our reader adds them (C = W L K / u);
- Gummel-Poon BJT reduced to Ebers-Moll: IS = alfa Isbe = alfar Isbc (the netlists choose
  Isbe and Isbc so that both hold), BF = alfa / (1 - alfa), BR = alfar / (1 - alfar);
- junction thermal voltage 0.025 V: the circuit temperature (and the nominal one, so that no
  saturation current is rescaled) set to the temperature where kT/q = 0.025 V.

Standard library only. Run it from anywhere: python3 bench/make_netlists.py
"""

import os
import random
import sys

POINTS = 100000  # internal steps per run; the run computes POINTS + 1 time points

# ngspice's physical constants, to find the temperature where kT/q is exactly 0.025 V.
BOLTZMANN = 1.38064852e-23
CHARGE = 1.6021766208e-19
KELVIN = 273.15
JUNCTION_VT = 0.025
TEMPERATURE = JUNCTION_VT * CHARGE / BOLTZMANN - KELVIN

METHOD_OPTIONS = {
    "BE": "method=gear maxord=1",
    "TRAP": "method=trap",
    "GEAR": "method=gear maxord=2",
}
# The analyses without time: the operating point, the DC sweep of the circuit's sweep and the
# frequency response of its frequencies.
ANALYSES = ("OP", "DC", "AC")


def number(value):
    """A number as both readers accept it: plain notation, no unit suffix."""
    return format(value, ".12g")


class Element:
    """One element: our netlist line, the twin's line or lines, the nodes it names in order,
    its extra current variable if it has one, and the elements its line must follow."""

    def __init__(self, ours, twin, nodes, current=None, after=()):
        self.ours = ours
        self.twin = twin
        self.nodes = nodes
        self.current = current
        self.after = after


class Circuit:
    """One circuit written twice, as our netlist lines and as the SPICE twin's lines."""

    def __init__(self, name, title, tstep, methods, sweep=None, frequencies=None):
        self.name = name
        self.title = title
        self.tstep = tstep
        self.methods = methods
        self.sweep = sweep  # for DC: (source, start, end, step), and a second for the outer
        # For AC: the source that gets the field AC 1, and (points per decade, start, end).
        self.frequencies = frequencies
        self.elements = []  # in netlist order
        self.twin_lines = []  # lines for the twin alone, after its elements
        self.models = {}  # the twin's .model lines by model name

    def _check_name(self, name):
        if len(name) > 10:
            raise ValueError("element name longer than 10 characters: " + name)

    def add(self, ours, twin, *nodes, current=None, after=()):
        self._check_name(ours.split()[0])
        self.elements.append(Element(ours, twin, nodes, current, after))

    def _source_current(self, name):
        return name if name[0].upper() == "V" else None

    def twin_line(self, line):
        """A line for ngspice alone, such as a hint for its operating point."""
        self.twin_lines.append(line)

    def resistor(self, name, a, b, r):
        line = f"{name} {a} {b} {number(r)}"
        self.add(line, line, a, b)

    def capacitor(self, name, a, b, c):
        line = f"{name} {a} {b} {number(c)}"
        self.add(line, line, a, b)

    def inductor(self, name, a, b, l):
        line = f"{name} {a} {b} {number(l)}"
        self.add(line, line, a, b, current=name)

    def nodal_inductor(self, name, a, b, l):
        # Our X has no current variable; the twin's is an ordinary inductor, whose current the
        # twin's data file leaves out as our table does. Under GEAR our X integrates by the
        # trapezoidal rule: the circuits that use it run under TRAP and BE.
        self.add(f"{name} {a} {b} {number(l)}", f"L{name} {a} {b} {number(l)}", a, b)

    def switch(self, name, a, b, c, d, gon, goff, vref):
        self.models["sw"] = (f".model sw sw(vt={number(vref)} vh=0 ron={number(1 / gon)} "
                             f"roff={number(1 / goff)})")
        self.add(f"{name} {a} {b} {c} {d} {number(gon)} {number(goff)} {number(vref)}",
                 f"{name} {a} {b} {c} {d} sw", a, b, c, d)

    def coupling(self, name, l1, l2, k):
        line = f"{name} {l1} {l2} {number(k)}"
        # The reader finds the inductors by name, among the lines read before.
        self.add(line, line, after=(l1, l2))

    def dc(self, name, a, b, value):
        self.add(f"{name} {a} {b} DC {number(value)}", f"{name} {a} {b} DC {number(value)}", a, b,
                 current=self._source_current(name))

    def pulse(self, name, a, b, v1, v2, delay, rise, fall, width, period, count):
        # ngspice has no pulse count: the circuits keep every pulse inside the simulated span.
        ours = " ".join(number(v) for v in (v1, v2, delay, rise, fall, width, period, count))
        twin = " ".join(number(v) for v in (v1, v2, delay, rise, fall, width, period))
        self.add(f"{name} {a} {b} PULSE ({ours})", f"{name} {a} {b} PULSE({twin})", a, b,
                 current=self._source_current(name))

    def sine(self, name, a, b, offset, amplitude, frequency):
        # Offset, amplitude, frequency; no delay, damping or phase; more cycles than the span.
        ours = f"{number(offset)} {number(amplitude)} {number(frequency)} 0 0 0 1e9"
        twin = f"{number(offset)} {number(amplitude)} {number(frequency)} 0 0 0"
        self.add(f"{name} {a} {b} SIN ({ours})", f"{name} {a} {b} SIN({twin})", a, b,
                 current=self._source_current(name))

    def diode(self, name, a, b, saturation=3.7751345e-14):
        self.models["dj"] = f".model dj d(is={number(saturation)} n=1)"
        self.add(f"{name} {a} {b} {number(saturation)} {number(JUNCTION_VT)}",
                 f"{name} {a} {b} dj", a, b)

    def bjt(self, name, c, b, e, kind, saturation=1e-14, alfa=0.99, alfar=0.5):
        # Ebers-Moll with alfa Isbe = alfar Isbc = IS is the Gummel-Poon transport model with
        # no Early effect, no high injection and no charges.
        isbe = saturation / alfa
        isbc = saturation / alfar
        model = "qn" if kind == "NPN" else "qp"
        self.models[model] = (f".model {model} {kind.lower()}(is={number(saturation)} "
                              f"bf={number(alfa / (1 - alfa))} br={number(alfar / (1 - alfar))})")
        ours = (f"{name} {c} {b} {e} {kind} {number(alfa)} {number(alfar)} {number(isbe)} "
                f"{number(JUNCTION_VT)} {number(isbc)} {number(JUNCTION_VT)}")
        self.add(ours, f"{name} {c} {b} {e} {model}", c, b, e)

    def mosfet(self, name, d, g, s, bulk, kind, length, width, k=1e-4, vt=1.0, lam=0.01):
        model = "mn" if kind == "NMOS" else "mp"
        vto = vt if kind == "NMOS" else -vt
        self.models[model] = (f".model {model} {kind.lower()}(level=1 kp={number(2 * k)} "
                              f"vto={number(vto)} lambda={number(lam)})")
        ours = (f"{name} {d} {g} {s} {bulk} {kind} L={number(length)} W={number(width)} "
                f"{number(k)} {number(vt)} {number(lam)}")
        twin = [f"{name} {d} {g} {s} {bulk} {model} l={number(length)} w={number(width)}"]
        # The gate capacitors that our reader adds after every transistor.
        c = width * length * k / (0.05 if kind == "NMOS" else 0.02)
        twin.append(f"Cgd{name} {d} {g} {number(c)}")
        twin.append(f"Cgs{name} {g} {s} {number(c)}")
        self.add(ours, "\n".join(twin), d, g, s, bulk)

    def variant(self, suffix, note, elements, methods):
        """The same circuit under the name NAME_SUFFIX, its lines in another order."""
        other = Circuit(f"{self.name}_{suffix}", f"{self.title}, {note}", self.tstep, methods)
        other.elements = elements
        other.twin_lines = self.twin_lines
        other.models = self.models
        return other

    def shuffled(self, seed):
        """The element lines in a random order drawn with seed; a line that must follow others
        (a K line after its inductors) goes to a random place after the last of them."""
        generator = random.Random(seed)
        free = [e for e in self.elements if not e.after]
        generator.shuffle(free)
        for e in self.elements:
            if e.after:
                names = [x.ours.split()[0] for x in free]
                first = max(names.index(n) for n in e.after) + 1
                free.insert(generator.randint(first, len(free)), e)
        return self.variant(f"shuffle{seed}", f"linhas embaralhadas com a semente {seed}", free,
                            ["TRAP"])

    @property
    def nodes(self):
        """Node names in order of first appearance, the order our reader numbers them in."""
        seen = []
        for e in self.elements:
            for n in e.nodes:
                if n != "0" and n not in seen:
                    seen.append(n)
        return seen

    @property
    def currents(self):
        """The elements with an extra current variable, in table order."""
        return [e.current for e in self.elements if e.current]

    @property
    def variables(self):
        return len(self.nodes) + len(self.currents)

    @property
    def outputs(self):
        """The twin's vectors for our table's columns, in the same order."""
        return [f"v({n})" for n in self.nodes] + [f"i({e})" for e in self.currents]

    def sweep_fields(self):
        return " ".join(f"{source} {number(a)} {number(b)} {number(step)}"
                        for source, a, b, step in self.sweep)

    def frequency_fields(self):
        _, points, start, end = self.frequencies
        return f"DEC {points} {number(start)} {number(end)}"

    def lines(self, method, twin):
        """The element lines, the AC source's with its field for the frequency response."""
        lines = []
        for e in self.elements:
            line = e.twin if twin else e.ours
            if method == "AC" and e.ours.split()[0] == self.frequencies[0]:
                line += " AC 1"
            lines.append(line)
        return lines

    def netlist(self, method):
        tstop = self.tstep * POINTS
        body = "\n".join(self.lines(method, False))
        command = {"OP": ".OP", "DC": ".DC " + (self.sweep_fields() if self.sweep else ""),
                   "AC": ".AC " + (self.frequency_fields() if self.frequencies else "")}.get(
            method, f".TRAN {number(tstop)} {number(self.tstep)} {method} 1")
        return f"{self.title} ({method})\n{body}\n{command}\n"

    def spice(self, method, stem):
        tstop = self.tstep * POINTS
        models = "\n".join(self.models[m] for m in sorted(self.models))
        body = "\n".join(self.lines(method, True) + self.twin_lines)
        if method in ANALYSES:
            options = ""
            analysis = {"OP": "op", "DC": "dc " + (self.sweep_fields() if self.sweep else ""),
                        "AC": "ac " + (self.frequency_fields() if self.frequencies else "")}[method]
        else:
            options = " " + METHOD_OPTIONS[method]
            analysis = "run"
        tran = (f".tran {number(self.tstep)} {number(tstop)} 0 {number(self.tstep)}\n"
                if method not in ANALYSES else "")
        return (f"{self.title} ({method})\n{body}\n{models}\n"
                f".options temp={TEMPERATURE:.6f} tnom={TEMPERATURE:.6f}{options}\n{tran}"
                f".control\nset wr_singlescale\nset wr_vecnames\n{analysis}\n"
                f"wrdata {stem}.data {' '.join(self.outputs)}\nquit\n.endc\n.end\n")


def rc_ladder():
    c = Circuit("rc_ladder", "Escada RC de 95 secoes excitada por pulsos", 1e-8,
                ["BE", "TRAP", "GEAR"])
    c.pulse("Vin", "in", "0", 0, 1, 1e-6, 1e-6, 1e-6, 98e-6, 200e-6, 5)
    previous = "in"
    for i in range(1, 96):
        node = f"n{i}"
        c.resistor(f"R{i}", previous, node, 1000)
        c.capacitor(f"C{i}", node, "0", 1e-9)
        previous = node
    return [c, c.shuffled(1), c.shuffled(2)]


def rlc_tanks():
    c = Circuit("rlc_tanks", "Dois tanques RLC acoplados", 1e-7, ["TRAP", "GEAR"])
    c.pulse("Vs", "s", "0", 0, 1, 1e-5, 1e-6, 1e-6, 5e-4, 2e-3, 5)
    c.resistor("Rs", "s", "t1", 50)
    c.inductor("L1", "t1", "0", 1e-3)
    c.capacitor("C1", "t1", "0", 1e-6)
    c.resistor("R1", "t1", "0", 2000)
    c.inductor("L2", "t2", "0", 1e-3)
    c.capacitor("C2", "t2", "0", 1.2e-6)
    c.resistor("R2", "t2", "0", 2000)
    c.coupling("K12", "L1", "L2", 0.2)
    return c


def diode_bridge():
    c = Circuit("diode_bridge", "Ponte de diodos com carga RC", 1e-7, ["BE", "TRAP", "GEAR"])
    c.sine("Vs", "s", "0", 0, 10, 1000)
    c.resistor("Rs", "s", "a", 1)
    c.diode("D1", "a", "p")
    c.diode("D2", "0", "p")
    c.diode("D3", "m", "a")
    c.diode("D4", "m", "0")
    c.resistor("Rl", "p", "m", 1000)
    c.capacitor("Cl", "p", "m", 1e-5)
    # While every diode is off the load floats, held only by the diodes' leakage, and rounding
    # in the large currents of the capacitor's companion moves it by more than the tolerance
    # of Newton's iteration: two bleeders tie its rails to ground.
    c.resistor("Rbp", "p", "0", 100000)
    c.resistor("Rbm", "m", "0", 100000)
    return c


def bjt_amp():
    # Coupling and bypass capacitors small enough that the start from rest (ours) and from the
    # operating point (ngspice's) meet within the first milliseconds.
    # AC: 10 001 frequencies, 1000 per decade from 1 Hz to 10 GHz.
    c = Circuit("bjt_amp", "Amplificador de dois estagios com seguidor de emissor", 1e-7,
                ["BE", "TRAP", "GEAR", "OP", "AC"], frequencies=("Vin", 1000, 1, 1e10))
    c.dc("Vcc", "vcc", "0", 12)
    c.sine("Vin", "s", "0", 0, 0.001, 1000)
    c.resistor("Rs", "s", "in", 600)
    c.capacitor("Cin", "in", "b1", 1e-7)
    c.resistor("R1", "vcc", "b1", 47000)
    c.resistor("R2", "b1", "0", 10000)
    c.resistor("Rc1", "vcc", "c1", 3300)
    c.resistor("Re1", "e1", "0", 1000)
    c.capacitor("Ce1", "e1", "0", 1e-6)
    c.bjt("Q1", "c1", "b1", "e1", "NPN")
    c.capacitor("Cc", "c1", "b2", 1e-7)
    c.resistor("R3", "vcc", "b2", 47000)
    c.resistor("R4", "b2", "0", 10000)
    c.resistor("Rc2", "vcc", "c2", 3300)
    c.resistor("Re2", "e2", "0", 1000)
    c.bjt("Q2", "c2", "b2", "e2", "NPN")
    c.bjt("Q3", "vcc", "c2", "e3", "NPN")
    c.resistor("Re3", "e3", "0", 2200)
    c.capacitor("Cout", "e3", "out", 1e-7)
    c.resistor("Rl", "out", "0", 10000)
    return c


def inverters(c, stages):
    """Inverters from (output, gate) pairs, stage by stage: each one's NMOS, then its PMOS."""
    for i, (output, gate) in enumerate(stages, 1):
        c.mosfet(f"Mn{i}", output, gate, "0", "0", "NMOS", 1e-6, 2e-6)
        c.mosfet(f"Mp{i}", output, gate, "vdd", "vdd", "PMOS", 1e-6, 2e-6)


def present(c):
    """The CMOS circuit as the benchmark wrote it before: every NMOS line, then every PMOS line,
    the sources last. The supply's node then comes after the stages; written first, as people
    write it, its row, the largest of its column, is the first pivot of the elimination and
    fills the whole matrix at the first step."""
    rank = {"Mn": 0, "Mp": 1}
    lines = sorted(c.elements, key=lambda e: rank.get(e.ours[:2], 2))  # a stable sort
    return c.variant("present", "NMOS antes dos PMOS e fontes no fim", lines, ["TRAP"])


def cmos_chain():
    # AC: 1001 frequencies, 100 per decade from 1 Hz to 10 GHz.
    c = Circuit("cmos_chain", "Cadeia de 86 inversores CMOS", 1e-12,
                ["BE", "TRAP", "GEAR", "OP", "AC"], frequencies=("Vin", 100, 1, 1e10))
    c.dc("Vdd", "vdd", "0", 5)
    c.pulse("Vin", "in", "0", 0, 5, 1e-9, 2e-10, 2e-10, 98e-10, 20e-9, 5)
    inverters(c, [(f"n{i}", "in" if i == 1 else f"n{i - 1}") for i in range(1, 87)])
    return [c, c.shuffled(1), c.shuffled(2), present(c)]


def ring_oscillator():
    c = Circuit("ring_osc", "Oscilador em anel de 31 inversores CMOS", 1e-12, ["TRAP", "GEAR"])
    stages = 31
    c.dc("Vdd", "vdd", "0", 5)
    # The ring has a balanced state in which every stage sits at the same voltage; a short
    # current pulse into one stage knocks it out of that state so that the ring oscillates.
    c.pulse("Ikick", "0", "n1", 0, 1e-3, 1e-10, 1e-11, 1e-11, 1e-10, 1, 1)
    inverters(c, [(f"n{i}", f"n{stages if i == 1 else i - 1}") for i in range(1, stages + 1)])
    # ngspice starts from its operating point, the balanced state: with equal N and P devices
    # every stage sits at half the supply. Without the hint its Newton iteration wanders for
    # many seconds before it finds that state; we start from rest and need no operating point.
    c.twin_line(".nodeset " + " ".join(f"v(n{i})=2.5" for i in range(1, stages + 1)))
    return [c, present(c)]


def rlc_mesh():
    """An 8 x 12 mesh: a capacitor from every node to ground, resistors along the rows,
    inductors (X, without a current variable) down the columns, driven at one corner through an
    inductor L; 99 variables. Linear: every point assembles the same matrix."""
    rows, columns = 8, 12
    c = Circuit("rlc_mesh", "Malha RLC de 8 x 12 nos", 1e-9, ["TRAP", "BE"])
    c.pulse("Vin", "in", "0", 0, 1, 1e-8, 1e-8, 1e-8, 4e-6, 1e-5, 10)
    c.inductor("Lin", "in", "m1_1", 1e-6)
    for r in range(1, rows + 1):
        for k in range(1, columns + 1):
            node = f"m{r}_{k}"
            c.capacitor(f"C{r}_{k}", node, "0", 1e-10)
            if k < columns:
                c.resistor(f"R{r}_{k}", node, f"m{r}_{k + 1}", 10)
            if r < rows:
                c.nodal_inductor(f"X{r}_{k}", node, f"m{r + 1}_{k}", 1e-7)
    c.resistor("Rl", f"m{rows}_{columns}", "0", 50)
    return [c, c.shuffled(1)]


def nand(c, name, output, x, y, middle):
    """A CMOS NAND gate: two PMOS in parallel to the supply, two NMOS in series to ground."""
    c.mosfet(f"Mp{name}a", output, x, "vdd", "vdd", "PMOS", 1e-6, 2e-6)
    c.mosfet(f"Mp{name}b", output, y, "vdd", "vdd", "PMOS", 1e-6, 2e-6)
    c.mosfet(f"Mn{name}a", output, x, middle, "0", "NMOS", 1e-6, 2e-6)
    c.mosfet(f"Mn{name}b", middle, y, "0", "0", "NMOS", 1e-6, 2e-6)


def nor(c, name, output, x, y, middle):
    """A CMOS NOR gate: two PMOS in series from the supply, two NMOS in parallel to ground."""
    c.mosfet(f"Mp{name}a", middle, x, "vdd", "vdd", "PMOS", 1e-6, 2e-6)
    c.mosfet(f"Mp{name}b", output, y, middle, "vdd", "PMOS", 1e-6, 2e-6)
    c.mosfet(f"Mn{name}a", output, x, "0", "0", "NMOS", 1e-6, 2e-6)
    c.mosfet(f"Mn{name}b", output, y, "0", "0", "NMOS", 1e-6, 2e-6)


def ripple_adder():
    """A 4-bit ripple-carry adder, each full adder of nine NAND gates: 144 MOS transistors."""
    c = Circuit("adder4", "Somador de 4 bits com propagacao de vai-um, portas NAND", 1e-12,
                ["TRAP", "GEAR"])
    c.dc("Vdd", "vdd", "0", 5)
    # The inputs count through their values: bit k of A toggles every 5·2^k ns, B every
    # 7·2^k ns, the carry in every 25 ns.
    for k in range(4):
        period = 10e-9 * 2 ** k
        c.pulse(f"Va{k}", f"a{k}", "0", 0, 5, 1e-9, 1e-10, 1e-10, period / 2 - 1e-10, period,
                int(100e-9 / period) + 1)
    for k in range(4):
        period = 14e-9 * 2 ** k
        c.pulse(f"Vb{k}", f"b{k}", "0", 0, 5, 2e-9, 1e-10, 1e-10, period / 2 - 1e-10, period,
                int(100e-9 / period) + 1)
    c.pulse("Vci", "c0", "0", 0, 5, 3e-9, 1e-10, 1e-10, 25e-9 - 1e-10, 50e-9, 3)
    for k in range(4):
        a, b, carry = f"a{k}", f"b{k}", f"c{k}"
        g = lambda j: f"f{k}g{j}"
        m = lambda j: f"f{k}m{j}"
        nand(c, f"{k}1", g(1), a, b, m(1))
        nand(c, f"{k}2", g(2), a, g(1), m(2))
        nand(c, f"{k}3", g(3), b, g(1), m(3))
        nand(c, f"{k}4", g(4), g(2), g(3), m(4))  # a xor b
        nand(c, f"{k}5", g(5), g(4), carry, m(5))
        nand(c, f"{k}6", g(6), g(4), g(5), m(6))
        nand(c, f"{k}7", g(7), carry, g(5), m(7))
        nand(c, f"{k}8", f"s{k}", g(6), g(7), m(8))  # the sum bit
        nand(c, f"{k}9", f"c{k + 1}", g(1), g(5), m(9))  # the carry out
    return [c, c.shuffled(1)]


def nand_nor_path():
    """A path of 40 gates, NAND and NOR by turns, each with its second input tied to the level
    that lets the first through (the supply for a NAND, ground for a NOR)."""
    c = Circuit("nand_nor", "Caminho de 40 portas NAND e NOR alternadas", 1e-12,
                ["TRAP", "GEAR"])
    c.dc("Vdd", "vdd", "0", 5)
    c.pulse("Vin", "in", "0", 0, 5, 1e-9, 2e-10, 2e-10, 98e-10, 20e-9, 5)
    previous = "in"
    for i in range(1, 41):
        gate = nand if i % 2 else nor
        gate(c, str(i), f"p{i}", previous, "vdd" if i % 2 else "0", f"q{i}")
        previous = f"p{i}"
    return [c, c.shuffled(1)]


def bjt_diff_pair():
    """A differential pair with a PNP mirror as its load, an NPN mirror as its tail and an
    emitter follower at the output."""
    c = Circuit("bjt_diff", "Par diferencial com espelhos de corrente", 1e-7, ["TRAP", "GEAR"])
    c.dc("Vcc", "vcc", "0", 12)
    c.sine("Vin1", "in1", "0", 6, 0.01, 1000)
    c.dc("Vin2", "in2", "0", 6)
    c.resistor("Rref", "vcc", "ref", 11300)
    c.bjt("Q6", "ref", "ref", "0", "NPN")
    c.bjt("Q5", "tail", "ref", "0", "NPN")
    # The stray capacitances of the nodes that only junctions reach: while Newton's first
    # iterates leave every junction there reverse-biased, nothing else would tie them.
    c.capacitor("Ct", "tail", "0", 1e-12)
    c.bjt("Q1", "c1", "in1", "tail", "NPN")
    c.bjt("Q2", "c2", "in2", "tail", "NPN")
    c.bjt("Q3", "c1", "c1", "vcc", "PNP")
    c.capacitor("C1", "c1", "0", 1e-12)
    c.bjt("Q4", "c2", "c1", "vcc", "PNP")
    c.capacitor("Cc", "c2", "0", 1e-10)
    c.bjt("Q7", "vcc", "c2", "out", "NPN")
    c.resistor("Re", "out", "0", 4700)
    c.capacitor("Cl", "out", "0", 1e-9)
    return [c, c.shuffled(1)]


def voltage_multiplier():
    """A Cockcroft-Walton multiplier of 16 diodes and 16 capacitors with a resistive load."""
    c = Circuit("multiplier", "Multiplicador de tensao de 16 estagios", 1e-7, ["TRAP", "BE"])
    c.sine("Vs", "s", "0", 0, 10, 10000)
    c.resistor("Rs", "s", "a", 1)
    pump, smooth = "a", "0"
    for k in range(1, 9):
        c.capacitor(f"Cp{k}", pump, f"p{k}", 1e-7)
        c.diode(f"Dp{k}", smooth, f"p{k}")
        c.capacitor(f"Cs{k}", smooth, f"q{k}", 1e-7)
        c.diode(f"Ds{k}", f"p{k}", f"q{k}")
        pump, smooth = f"p{k}", f"q{k}"
    c.resistor("Rl", smooth, "0", 1e6)
    return [c, c.shuffled(1)]


def buck_converter():
    """A buck converter: the switch S driven at 100 kHz, a freewheeling diode, the LC filter
    and the load."""
    c = Circuit("buck", "Conversor buck com chave S", 1e-8, ["TRAP", "GEAR"])
    c.dc("Vin", "in", "0", 12)
    c.pulse("Vg", "g", "0", 0, 5, 0, 1e-8, 1e-8, 4.98e-6, 1e-5, 100)
    c.switch("S1", "in", "sw", "g", "0", 100, 1e-6, 2.5)
    c.diode("D1", "0", "sw")
    c.inductor("L1", "sw", "out", 1e-4)
    c.capacitor("C1", "out", "0", 1e-5)
    c.resistor("Rl", "out", "0", 10)
    return [c, c.shuffled(1)]


def inverter_vtc():
    # 1000 points of the transfer curve, each from the one before.
    c = Circuit("inverter_vtc", "Curva de transferencia de um inversor CMOS", 1e-9, ["DC"],
                sweep=[("Vin", 0, 4.995, 0.005)])
    c.dc("Vdd", "vdd", "0", 5)
    c.dc("Vin", "in", "0", 0)
    c.mosfet("Mn", "out", "in", "0", "0", "NMOS", 1e-6, 10e-6)
    c.mosfet("Mp", "out", "in", "vdd", "vdd", "PMOS", 1e-6, 25e-6)
    return c


def mos_curves():
    # 20 output curves of 200 points: Vds inner, Vgs outer.
    c = Circuit("mos_curves", "Curvas de saida de um NMOS", 1e-9, ["DC"],
                sweep=[("Vds", 0, 4.975, 0.025), ("Vgs", 1.2, 5, 0.2)])
    c.dc("Vds", "d", "0", 0)
    c.dc("Vgs", "g", "0", 0)
    c.mosfet("M1", "d", "g", "0", "0", "NMOS", 1e-6, 10e-6)
    return c


CIRCUITS = [rc_ladder, rlc_tanks, diode_bridge, bjt_amp, cmos_chain, ring_oscillator, rlc_mesh,
            ripple_adder, nand_nor_path, bjt_diff_pair, voltage_multiplier, buck_converter,
            inverter_vtc, mos_curves]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "circuits")
    os.makedirs(out, exist_ok=True)
    for make in CIRCUITS:
        made = make()
        for c in made if isinstance(made, list) else [made]:
            if c.variables > 100:
                sys.exit(f"{c.name}: {c.variables} variables, more than 100")
            for method in c.methods:
                stem = f"{c.name}_{method.lower()}"
                with open(os.path.join(out, stem + ".net"), "w") as f:
                    f.write(c.netlist(method))
                with open(os.path.join(out, stem + ".cir"), "w") as f:
                    f.write(c.spice(method, stem))
            print(f"{c.name}: {c.variables} variables, {len(c.elements)} element lines, "
                  f"methods {' '.join(c.methods)}")


if __name__ == "__main__":
    main()
