/*
 * Runs virtual meters for the serial tests and hands their port paths to the code under test
 * through an environment variable. Each change to the set of meters rewrites that variable, while
 * the machine's real ports stay open from construction to destruction.
 */
#include "serialfixture.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QtTest>

SerialFixture::SerialFixture()
{
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        auto *held = new QSerialPort(info);
        if (held->open(QIODevice::ReadWrite))
            heldSystemPorts.append(held);
        else
            delete held; // cannot be opened by the scan either
    }
    publish();
}

SerialFixture::~SerialFixture()
{
    clearMeters();
    qDeleteAll(heldSystemPorts);
}

// The fixture keeps ownership: the returned pointer is valid until clearMeters or destruction, and
// adding more meters does not move it. A meter that cannot start ends the whole test program.
VirtualMeter *SerialFixture::addMeter(const QString &name, const MeterScenario &scenario)
{
    meters.push_back(std::make_unique<VirtualMeter>(scenario));
    VirtualMeter *meter = meters.back().get();
    if (!meter->start(pathOf(name)))
        qFatal("virtual meter %s: %s", qPrintable(name), qPrintable(meter->errorString()));
    publish();
    return meter;
}

void SerialFixture::clearMeters()
{
    meters.clear();
    publish();
}

QString SerialFixture::pathOf(const QString &name) const
{
    return folder.filePath(name);
}

void SerialFixture::publish()
{
    QStringList paths;
    for (const auto &meter : meters)
        paths.append(meter->portName());
    // With no meters this sets an empty value, which also replaces a list inherited from outside.
    qputenv("FOTAVIX_EXTRA_PORTS", paths.join(QLatin1Char(':')).toLocal8Bit());
}

MeterScenario SerialFixture::muteScenario()
{
    MeterScenario scenario;
    MeterFault mute;
    mute.always = true;
    mute.silent = true;
    scenario.faults.append(mute);
    return scenario;
}

MeterScenario SerialFixture::modelScenario(const QString &model)
{
    MeterScenario scenario;
    scenario.identity.model = model;
    return scenario;
}
