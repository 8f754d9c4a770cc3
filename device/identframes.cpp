/*
 * Parses the three identification answers into the shared DevDatas rather than into the frames, so
 * the results outlive them and a later answer overwrites an earlier one.
 */
#include "identframes.h"
#include "devdatas.h"
#include "payloadreader.h"

#include <QDebug>

namespace {
QString payloadText(const QByteArray &payload)
{
    return PayloadReader(payload).text(payload.size());
}
} // namespace

DevTypeFrame::DevTypeFrame() : devDatas(DevDatas::instance()) {}
DevTypeFrame::~DevTypeFrame() = default;

void DevTypeFrame::parseData()
{
    // One plain line ("dev data 05 01 00 ff"), without the quotes qDebug puts around byte arrays.
    qDebug().noquote().nospace() << "dev data " << payload.toHex(' ');
    PayloadReader in(payload);
    // The order of reads is the payload layout: 05 01 00 ff gives typeCode 5, opmMode 1 and
    // hasRecords false. A payload without the fourth byte reads it as zero, which sets hasRecords.
    devDatas->typeCode = in.s8();
    devDatas->opmMode = in.s8();
    in.skip(1);
    devDatas->hasRecords = in.u8() != 0xFF;
}

DevModelFrame::DevModelFrame() : devDatas(DevDatas::instance()) {}
DevModelFrame::~DevModelFrame() = default;

void DevModelFrame::parseData()
{
    devDatas->devType = payloadText(payload);
}

DevVersionFrame::DevVersionFrame() : devDatas(DevDatas::instance()) {}
DevVersionFrame::~DevVersionFrame() = default;

void DevVersionFrame::parseData()
{
    devDatas->version = payloadText(payload);
}
