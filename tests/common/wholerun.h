#pragma once

// QtTest stops a test function that runs longer than QTEST_FUNCTION_TIMEOUT (300 s unless
// set). Qt 5.15's watchdog misses the hand-over from one function to the next when the two
// come in quick succession, which is the rule, and so times everything run since it last
// caught one: a program whose functions are slow-meter rows of a minute or two each is cut
// short once it has run 300 s in all. Such a program allows its whole run instead, before
// QtTest starts, unless the caller has set a limit. (CTest runs each function as a program of
// its own, with a timeout of its own.)

#include <QByteArray>
#include <QtGlobal>

inline bool allowWholeRun(int seconds)
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(seconds * 1000));
    return true;
}
