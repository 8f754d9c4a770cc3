/* The same report cells written straight through libxlsxwriter, as the yardstick for the
 * report writers: constant-memory mode, scratch files in the output folder, one plain format
 * and one format per pass state. Prints the seconds spent writing and the peak memory. */

#include "benchdata.h"

#include <xlsxwriter.h>

#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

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

static void writeSamples(lxw_worksheet *sheet, lxw_format *plain)
{
    const char *header[] = {"No.", "Date", "Time", "Wavelength(nm)", "Power(dBm)", "Freqency(Hz)"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, c, header[c], plain);
    char text[64];
    for (int k = 0; k < BENCH_SAMPLES; ++k) {
        const time_t t = 1704067200 + k; /* 2024-01-01 00:00:00 UTC */
        struct tm tm;
        gmtime_r(&t, &tm);
        worksheet_write_number(sheet, k + 1, 0, k + 1, plain);
        strftime(text, sizeof text, "%Y/%m/%d", &tm);
        worksheet_write_string(sheet, k + 1, 1, text, plain);
        strftime(text, sizeof text, "%H:%M:%S", &tm);
        worksheet_write_string(sheet, k + 1, 2, text, plain);
        worksheet_write_string(sheet, k + 1, 3, "1310", plain);
        const double power = benchSamplePower(k);
        snprintf(text, sizeof text, "%.2f", power);
        worksheet_write_string(sheet, k + 1, 4, power <= -75.5 ? "Low" : power >= 49.5 ? "High" : text,
                               plain);
        worksheet_write_string(sheet, k + 1, 5, "270", plain);
    }
}

static void writeRecords(lxw_worksheet *sheet, lxw_format *plain, lxw_format **states)
{
    char text[64];
    const char *identity[] = {"No.", "Name", "Date Time"};
    for (int c = 0; c < 3; ++c)
        worksheet_write_string(sheet, 0, c, identity[c], plain);
    for (int g = 1; g <= 5; ++g) {
        const char *names[] = {"Wavelength(nm)", "Power(lg)", "REF(dBm)", "Power(W)"};
        for (int c = 0; c < 4; ++c) {
            snprintf(text, sizeof text, "%s%d", names[c], g);
            worksheet_write_string(sheet, 0, 3 + 4 * (g - 1) + c, text, plain);
        }
    }
    for (int i = 0; i < BENCH_RECORDS; ++i) {
        const int row = i + 1;
        snprintf(text, sizeof text, "%d", i + 1);
        worksheet_write_string(sheet, row, 0, text, plain);
        snprintf(text, sizeof text, "Record %d", i + 1);
        worksheet_write_string(sheet, row, 1, text, plain);
        snprintf(text, sizeof text, "2024-01-01 12:00:%02d", i % 60);
        worksheet_write_string(sheet, row, 2, text, plain);
        for (int j = 0; j < BENCH_ENTRIES; ++j) {
            const int column = 3 + 4 * j;
            worksheet_write_string(sheet, row, column, benchWavelengths[j], plain);
            snprintf(text, sizeof text, "%.2fdBm", benchEntryPower(i, j));
            worksheet_write_string(sheet, row, column + 1, text, states[benchEntryState(i, j)]);
            snprintf(text, sizeof text, "%.2f", benchEntryRef(j));
            worksheet_write_string(sheet, row, column + 2, text, plain);
            snprintf(text, sizeof text, "%.3fuW", benchEntryLinear(i, j));
            worksheet_write_string(sheet, row, column + 3, text, plain);
        }
    }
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

    const double start = now();
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = argv[2]};
    lxw_workbook *book = workbook_new_opt(path, &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, samples ? "OPM real-time values" : "XG-PON datas");
    lxw_format *plain = framed(book, 0);
    lxw_format *states[4] = {framed(book, 0x00C800), framed(book, 0xC8C800), framed(book, 0xC80000),
                             framed(book, 0xFFFFFF)};
    if (samples)
        writeSamples(sheet, plain);
    else
        writeRecords(sheet, plain, states);
    const lxw_error closed = workbook_close(book);
    const double seconds = now() - start;

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("seconds %.3f peak_kib %ld\n", seconds, usage.ru_maxrss);
    return closed == LXW_NO_ERROR ? 0 : 1;
}
