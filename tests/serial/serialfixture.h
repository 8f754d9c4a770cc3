#pragma once

#include "meterscenario.h"
#include "virtualmeter.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QSerialPort;

// Virtual meters on links in a private folder, listed to the serial link through
// FOTAVIX_EXTRA_PORTS in the order they were added.
//
// The serial ports of the machine the tests run on are held open meanwhile: a second opening
// fails at once on the port's lock file, so scans skip them instead of writing to them and
// waiting for an answer.
class SerialFixture
{
public:
    SerialFixture();
    ~SerialFixture();

    // Starts a meter at <folder>/<name> and lists it after the others.
    VirtualMeter *addMeter(const QString &name, const MeterScenario &scenario = MeterScenario());
    // Stops every meter and lists none.
    void clearMeters();
    QString pathOf(const QString &name) const;

    // A meter that never answers.
    static MeterScenario muteScenario();
    // A scenario whose meter reports `model`.
    static MeterScenario modelScenario(const QString &model);

private:
    void publish();

    QTemporaryDir folder;
    std::vector<std::unique_ptr<VirtualMeter>> meters;
    QList<QSerialPort *> heldSystemPorts;
};
