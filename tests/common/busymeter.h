#pragma once

// The two ways a meter treats a request that comes while it is still answering another, as
// table rows take them.

#include "meterscenario.h"

#include <QMetaType>

Q_DECLARE_METATYPE(BusyBehaviour)

// A meter that answers requests coming while it is busy in turn, and one that drops them.
struct BusyMeter
{
    BusyBehaviour busy;
    const char *name;
};
constexpr BusyMeter BusyMeters[] = {{BusyBehaviour::Queue, "queues"}, {BusyBehaviour::Ignore, "ignores"}};
