#pragma once

#include <QString>

// What the identification of the connected meter found. Written in the worker thread before
// the worker reports a connection, read by the GUI thread afterwards.
class DevDatas
{
public:
    static DevDatas *instance();

    int typeCode = 0;
    int opmMode = 0;
    bool hasRecords = false;
    QString devType;
    QString version;

private:
    DevDatas() = default;
};
