/* The same report cells written straight through libxlsxwriter, as the yardstick for the
 * report writers: constant-memory mode, scratch files in the output folder, one plain format
 * and one format per pass state. Prints the seconds spent writing and the peak memory. */

#include "benchdata.h"

#include <xlsxwriter.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

/* Seconds on the monotonic clock, which setting the wall clock does not move. Only the difference
   between two calls has a meaning. */
static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

/* A fill of 0 means no background at all, so black cannot be asked for this way. The workbook owns
   the returned format and frees it in workbook_close. */
static lxw_format *framed(lxw_workbook *book, lxw_color_t fill)
{
    lxw_format *format = workbook_add_format(book);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_align(format, LXW_ALIGN_CENTER);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (fill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, fill);
    }
    return format;
}

/* Every text is made before the clock starts, as the records already exist when a report is
 * written; only the writing is timed. */
static char *text(const char *format, ...)
{
    /* Longer texts would be cut to 63 characters; the longest made here, a date with its time, has
       19. The caller owns the copy, and the cells stay allocated until the process ends. */
    char buffer[64];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return strdup(buffer);
}

/* Three identity columns and four per entry: 3 + 4 * 5 = 23. */
enum { SampleColumns = 6, RecordColumns = 3 + 4 * BENCH_ENTRIES };

static char **makeSamples(void)
{
    /* One flat array, row after row. Column 0 of each row stays NULL, because writeSamples makes
       the running number itself. */
    char **cells = calloc((size_t) BENCH_SAMPLES * SampleColumns, sizeof *cells);
    for (int k = 0; k < BENCH_SAMPLES; ++k) {
        char **row = cells + (size_t) k * SampleColumns;
        /* One second per sample: the last, k = 65534, falls at 18:12:14, so the date is the same
           in every row. */
        const time_t t = 1704067200 + k; /* 2024-01-01 00:00:00 UTC */
        struct tm tm;
        gmtime_r(&t, &tm);
        row[1] = text("%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        row[2] = text("%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        row[3] = text("1310");
        row[4] = text("%.2f", benchSamplePower(k));
        row[5] = text("270");
    }
    return cells;
}

static char **makeRecords(void)
{
    char **cells = calloc((size_t) BENCH_RECORDS * RecordColumns, sizeof *cells);
    for (int i = 0; i < BENCH_RECORDS; ++i) {
        char **row = cells + (size_t) i * RecordColumns;
        row[0] = text("%d", i + 1);
        row[1] = text("Record %d", i + 1);
        row[2] = text("2024-01-01 12:00:%02d", i % 60);
        /* Entry j fills columns 3 + 4j to 6 + 4j; the last, j = 4, takes 19 to 22 and so ends the
           row. */
        for (int j = 0; j < BENCH_ENTRIES; ++j) {
            row[3 + 4 * j] = text("%s", benchWavelengths[j]);
            row[4 + 4 * j] = text("%.2fdBm", benchEntryPower(i, j));
            row[5 + 4 * j] = text("%.2f", benchEntryRef(j));
            row[6 + 4 * j] = text("%.3fuW", benchEntryLinear(i, j));
        }
    }
    return cells;
}

static void writeSamples(lxw_worksheet *sheet, lxw_format *plain, char **cells)
{
    const char *header[] = {"No.", "Date", "Time", "Wavelength(nm)", "Power(dBm)", "Freqency(Hz)"};
    /* Constant-memory mode keeps only the current row and flushes it when a later one begins, so
       the header has to come first and the rows must follow in ascending order. */
    for (int c = 0; c < SampleColumns; ++c)
        worksheet_write_string(sheet, 0, c, header[c], plain);
    for (int k = 0; k < BENCH_SAMPLES; ++k) {
        char **row = cells + (size_t) k * SampleColumns;
        /* The limits are checked on the rounded text, not on the computed value. Sample 6550 reads
           "-75.50" and is the first to become "Low"; sample 9000 starts again at "-10.00". */
        const double power = strtod(row[4], NULL);
        /* Row 0 holds the header, so sample k goes to row k + 1, which is also its number. This is
           the one numeric cell of the row. */
        worksheet_write_number(sheet, k + 1, 0, k + 1, plain);
        for (int c = 1; c < SampleColumns; ++c) {
            const char *value = row[c];
            if (c == 4 && power <= -75.5)
                value = "Low";
            else if (c == 4 && power >= 49.5)
                value = "High";
            worksheet_write_string(sheet, k + 1, c, value, plain);
        }
    }
}

static void writeRecords(lxw_worksheet *sheet, lxw_format *plain, lxw_format **states, char **cells)
{
    char header[64];
    const char *identity[] = {"No.", "Name", "Date Time"};
    for (int c = 0; c < 3; ++c)
        worksheet_write_string(sheet, 0, c, identity[c], plain);
    /* g counts from 1 because it is also the suffix of the header: g = 2 writes "Wavelength(nm)2"
       and its neighbours to columns 7 to 10. The 5 has to follow BENCH_ENTRIES, or headers and
       cells no longer match. */
    for (int g = 1; g <= 5; ++g) {
        const char *names[] = {"Wavelength(nm)", "Power(lg)", "REF(dBm)", "Power(W)"};
        for (int c = 0; c < 4; ++c) {
            snprintf(header, sizeof header, "%s%d", names[c], g);
            worksheet_write_string(sheet, 0, 3 + 4 * (g - 1) + c, header, plain);
        }
    }
    for (int i = 0; i < BENCH_RECORDS; ++i) {
        char **row = cells + (size_t) i * RecordColumns;
        for (int c = 0; c < RecordColumns; ++c) {
            /* Column 8 gives entry 1 and remainder 1, so it is a power cell; in record 2 its state
               is (2 + 1) % 4 = 3. For the identity columns entry has no meaning and is not used. */
            const int entry = (c - 3) / 4;
            const int power = c >= 3 && (c - 3) % 4 == 1;
            worksheet_write_string(sheet, i + 1, c, row[c],
                                   power ? states[benchEntryState(i, entry)] : plain);
        }
    }
}

/* Resident memory in KiB, or 0 if the status file cannot be opened or has no such line. strtol
   skips the blanks before the number and stops at the unit. */
static long residentKib(void)
{
    long kib = 0;
    char line[256];
    FILE *status = fopen("/proc/self/status", "r");
    while (status && fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmRSS:", 6) == 0)
            kib = strtol(line + 6, NULL, 10);
    }
    if (status)
        fclose(status);
    return kib;
}

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "samples") != 0 && strcmp(argv[1], "xgpon") != 0)) {
        fprintf(stderr, "usage: %s samples|xgpon OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const int samples = strcmp(argv[1], "samples") == 0;
    char path[4096];
    snprintf(path, sizeof path, "%s/bare-%s.xlsx", argv[2], argv[1]);

    char **cells = samples ? makeSamples() : makeRecords();
    /* Read after the cells exist and before the workbook does, so the distance to the peak is what
       writing added. */
    printf("before_kib %ld ", residentKib());

    const double start = now();
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = argv[2]};
    lxw_workbook *book = workbook_new_opt(path, &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, samples ? "OPM real-time values" : "XG-PON datas");
    lxw_format *plain = framed(book, 0);
    /* The position is the value benchEntryState returns, 0 to 3, so the order matters. */
    lxw_format *states[4] = {framed(book, 0x00C800), framed(book, 0xC8C800), framed(book, 0xC80000),
                             framed(book, 0xFFFFFF)};
    if (samples)
        writeSamples(sheet, plain, cells);
    else
        writeRecords(sheet, plain, states, cells);
    /* Closing assembles and packs the file, so it belongs inside the timed span. It also frees the
       workbook with its sheet and formats, even on an error; none of them may be used afterwards. */
    const lxw_error closed = workbook_close(book);
    const double seconds = now() - start;

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    /* Linux gives ru_maxrss in KiB. It is the peak of the whole process, prepared cells included. */
    printf("seconds %.3f peak_kib %ld\n", seconds, usage.ru_maxrss);
    return closed == LXW_NO_ERROR ? 0 : 1;
}
