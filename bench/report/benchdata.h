#pragma once

// The cells every report benchmark writes, defined once for the C program, the C++ program
// and (by the same formulas) the Python script, so all three write identical workbooks.

#define BENCH_SAMPLES 65535
#define BENCH_RECORDS 10000
#define BENCH_ENTRIES 5

static const char *const benchWavelengths[BENCH_ENTRIES] = {"1270", "1310", "1490", "1550", "1577"};

// Real-time sample k: one second apart from 2024-01-01 00:00:00; power from -10.00 down to
// -99.99 dBm, so a share of them reads "Low".
static inline double benchSamplePower(int k) { return -10.0 - (k % 9000) / 100.0; }

// XG-PON record i, entry j.
static inline double benchEntryPower(int i, int j) { return -(i % 40) - j / 10.0; }
static inline double benchEntryRef(int j) { return -0.5 * (j + 1); }
static inline double benchEntryLinear(int i, int j) { return 1000.0 / (1 + i % 40 + j); }
static inline int benchEntryState(int i, int j) { return (i + j) % 4; }
