#!/usr/bin/env python3
"""Writes the demo molecule list examples/molecules.lst.

Illustrative equilibrium constants for a solar-type gas, not measured ones:
every diatomic molecule is a rigid rotor and harmonic oscillator in its
ground electronic state, with rounded ground-state constants and
dissociation energies of the kind Huber & Herzberg (1979) tabulate, and
every atom has the constant partition function of its ground term.  The
list exists to exercise the molecular equilibrium and to time it; it must
not be used for science.

For a molecule AB of dissociation energy D0 (from its lowest level),
    K = n(AB) / (n(A) n(B))
      = U(AB) / (U(A) U(B)) (h^2 / (2 pi mu k T))^1.5 exp(D0 / kT),
    U(AB) = g (kT / (sigma h c B) + 1/3) / (1 - exp(-h c w / kT)),
and the list holds K as
    ln K = D0/kT - e2 + e3 T - e4 T^2 + e5 T^3 - 1.5 ln T,
e2..e5 fitted by least squares from 2000 to 8000 K.  H- (0.754 eV, one
state) and H2+ (2.651 eV below H + H+, written against H + H + e with
the ionization energy of H, 13.598 eV) follow the same rule; atoms and
their ions carry no coefficients (their constants come from the
ionization balance).

Run from the repository root:
    python3 tools/molecule_list/make_molecules.py > examples/molecules.lst
"""
import math
import sys

H = 6.62607015e-27      # erg s
K = 1.380649e-16        # erg/K
AMU = 1.66053906660e-24  # g
M_E = 9.1093837015e-28  # g
HC_K = 1.438776877      # cm K
K_EV = 8.617333262e-5   # eV/K
TRANS = 1.5 * math.log(H * H / (2 * math.pi * K))  # + (-1.5) ln(mu)

# Symbol, Z, mass (amu), ground-term partition function.
ATOMS = [
    ("H", 1, 1.008, 2), ("HE", 2, 4.003, 1), ("C", 6, 12.011, 9),
    ("N", 7, 14.007, 4), ("O", 8, 15.999, 9), ("NA", 11, 22.990, 2),
    ("MG", 12, 24.305, 1), ("AL", 13, 26.982, 6), ("SI", 14, 28.086, 9),
    ("P", 15, 30.974, 4), ("S", 16, 32.06, 9), ("K", 19, 39.098, 2),
    ("CA", 20, 40.078, 1), ("TI", 22, 47.867, 21), ("CR", 24, 51.996, 7),
    ("MN", 25, 54.938, 6), ("FE", 26, 55.845, 25), ("NI", 28, 58.693, 21),
]
BY_SYMBOL = {a[0]: a for a in ATOMS}

# A, B, D0 (eV), w (cm-1), B (cm-1), electronic weight, symmetry number.
DIATOMICS = [
    ("H", "H", 4.478, 4401.2, 60.853, 1, 2),
    ("C", "H", 3.465, 2858.5, 14.457, 4, 1),
    ("N", "H", 3.42, 3282.3, 16.699, 3, 1),
    ("O", "H", 4.392, 3737.8, 18.911, 4, 1),
    ("C", "C", 6.21, 1854.7, 1.820, 1, 2),
    ("C", "N", 7.72, 2068.6, 1.900, 2, 1),
    ("C", "O", 11.09, 2169.8, 1.931, 1, 1),
    ("N", "N", 9.759, 2358.6, 1.998, 1, 2),
    ("N", "O", 6.497, 1904.2, 1.672, 4, 1),
    ("O", "O", 5.116, 1580.2, 1.446, 3, 2),
    ("NA", "H", 1.88, 1172.2, 4.901, 1, 1),
    ("MG", "H", 1.34, 1495.2, 5.826, 2, 1),
    ("MG", "O", 2.7, 785.2, 0.574, 1, 1),
    ("AL", "H", 3.06, 1682.6, 6.391, 1, 1),
    ("AL", "O", 5.27, 979.2, 0.641, 2, 1),
    ("SI", "H", 3.06, 2041.8, 7.500, 4, 1),
    ("SI", "N", 4.5, 1151.7, 0.731, 2, 1),
    ("SI", "O", 8.26, 1241.6, 0.727, 1, 1),
    ("S", "H", 3.62, 2696.0, 9.600, 4, 1),
    ("C", "S", 7.36, 1285.2, 0.820, 1, 1),
    ("S", "O", 5.36, 1149.2, 0.721, 3, 1),
    ("K", "H", 1.86, 983.6, 3.416, 1, 1),
    ("CA", "H", 1.70, 1298.3, 4.277, 2, 1),
    ("CA", "O", 4.0, 732.1, 0.444, 1, 1),
    ("TI", "O", 6.87, 1009.0, 0.535, 6, 1),
]

T_FIT = [2000.0 + 500.0 * i for i in range(13)]  # 2000 .. 8000 K


def fit(ys, terms=4):
    """Least squares of ys over T_FIT by c0 + c1 T + ...; scaled on T/1e4."""
    n = terms
    a = [[0.0] * (n + 1) for _ in range(n)]
    for t, y in zip(T_FIT, ys):
        u = t / 1e4
        for r in range(n):
            for c in range(n):
                a[r][c] += u ** (r + c)
            a[r][n] += u ** r * y
    for c in range(n):
        p = max(range(c, n), key=lambda i: abs(a[i][c]))
        a[c], a[p] = a[p], a[c]
        for r in range(n):
            if r != c:
                f = a[r][c] / a[c][c]
                a[r] = [x - f * y for x, y in zip(a[r], a[c])]
    return [a[i][n] / a[i][i] / 1e4 ** i for i in range(n)]


def coefficients(ys):
    """e2..e7 of the list from the fit of ln K + 1.5 ln T - D0/kT."""
    c = fit(ys)
    return [-c[0], c[1], -c[2], c[3], 0.0, 0.0]


def diatomic(a, b, w, bconst, g, sigma):
    ua, ub = BY_SYMBOL[a][3], BY_SYMBOL[b][3]
    ma, mb = BY_SYMBOL[a][2], BY_SYMBOL[b][2]
    mu = ma * mb / (ma + mb) * AMU
    ys = []
    for t in T_FIT:
        u = g * (t / (sigma * HC_K * bconst) + 1.0 / 3.0) / (
            1.0 - math.exp(-HC_K * w / t))
        ys.append(math.log(u / (ua * ub)) + TRANS - 1.5 * math.log(mu))
    return coefficients(ys)


def code_of(a, b):
    za, zb = sorted((BY_SYMBOL[a][1], BY_SYMBOL[b][1]))
    return za * 100 + zb


def record(code, e1, e):
    return "%18.2f%7.3f" % (code, e1) + "".join("%11.4E" % x for x in e)


def main():
    rows = []
    for sym, z, _, _ in ATOMS:
        rows.append(record(z, 0.0, [0.0] * 6))
        rows.append(record(z + 0.01, 0.0, [0.0] * 6))
    # H-: one state, U(H) = 2, the electron's two spin states.
    hm = math.log(1.0 / (2 * 2)) + TRANS - 1.5 * math.log(M_E)
    rows.append(record(100.0, 0.754, [-hm, 0.0, 0.0, 0.0, 0.0, 0.0]))
    # H2+ against H + H + e: U(H2+) / U(H)^2 x 2 U(H+) (m_e / mu)^1.5.
    mu = 1.008 / 2 * AMU
    ys = []
    for t in T_FIT:
        u = 2 * (t / (2 * HC_K * 30.21) + 1.0 / 3.0) / (
            1.0 - math.exp(-HC_K * 2321.7 / t))
        ys.append(math.log(u * 2.0 / 4.0) + 1.5 * math.log(M_E / mu))
    rows.append(record(101.01, 2.651 - 13.598, coefficients(ys)))
    for a, b, d0, w, bconst, g, sigma in DIATOMICS:
        rows.append(record(code_of(a, b), d0, diatomic(a, b, w, bconst, g, sigma)))
    sys.stdout.write("".join(r + "\n" for r in rows) + "\n")


if __name__ == "__main__":
    main()
