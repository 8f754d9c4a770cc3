#pragma once

// Outcome of one request/answer exchange with the meter.
enum ParseResult {
    Incomplete = 0,          // no complete answer (or no port)
    CheckFailed = 1,         // bad start byte or bad sum
    DataFrame = 2,           // a data answer, already parsed into the frame
    StatusAck = 3,           // status code 1
    StatusOther = 4,         // status code 0 or 7..255 (or an empty status payload)
    StatusRetry3 = 5,        // status code 3
    StatusRetry4 = 6,        // status code 4
    StatusNoMoreRecords = 7, // status code 5
    StatusNoRtc = 8,         // status code 6
    StatusReconnect = 9      // status code 2
};
