/*
 * Parses a JSON scenario into plain structs and maps record kinds to their command bytes and back.
 * fromJson opens an ObjectReader for each object and hands nested ones to the read functions, all
 * of which write to one shared error string. Reading carries on after a problem, but only the
 * first message is kept, and an empty string at the end means success. Output fields already hold
 * their defaults when they are read, so an absent key usually just leaves its default standing.
 */
#include "meterscenario.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Indexed by RecordKind, so the order must match the enum and the table in recordCommand; the code
// casts between position and kind.
const char *const KindNames[RecordKindCount] = {"opm", "wave", "pon", "xgpon"};

// Reads one JSON object field by field; the first problem wins and names its path. Unknown
// keys are errors, so that a misspelt fault does not silently do nothing.
class ObjectReader
{
public:
    // `error` is kept as a pointer and shared between readers, so it must outlive them. For a
    // value that is not an object, toObject() gives an empty one: the failure is noted here and
    // later reads find nothing.
    ObjectReader(const QJsonValue &value, const QString &path, QString *error)
        : object(value.toObject()), path(path), error(error)
    {
        if (!value.isObject())
            fail(QStringLiteral("is not an object"));
    }

    // Does not mark the key as seen; a key that is only tested here still counts as unknown in
    // finish().
    bool has(const char *key) const { return object.contains(QLatin1String(key)); }

    void integer(const char *key, int *out)
    {
        // Undefined means the key is absent, and *out keeps its value. An explicit JSON null is
        // not undefined and fails the type test below.
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return;
        // toInt() gives 0 for a fraction or a number outside the int range, so comparing it with
        // the double catches both: 2.5 is refused, 2.0 is accepted.
        if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInt()))
            return fail(key, QStringLiteral("is not an integer"));
        *out = v.toInt();
    }

    void number(const char *key, float *out)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return;
        if (!v.isDouble())
            return fail(key, QStringLiteral("is not a number"));
        *out = static_cast<float>(v.toDouble());
    }

    void boolean(const char *key, bool *out)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return;
        if (!v.isBool())
            return fail(key, QStringLiteral("is not true or false"));
        *out = v.toBool();
    }

    void text(const char *key, QString *out)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return;
        if (!v.isString())
            return fail(key, QStringLiteral("is not a string"));
        *out = v.toString();
    }

    // Bytes written as hex digits.
    void hexBytes(const char *key, QByteArray *out)
    {
        // Unlike the other readers this one overwrites *out even when the key is absent, leaving
        // it empty. fromHex skips characters that are not hex digits, so "3F 01" with a space
        // gives two bytes.
        QString hex;
        text(key, &hex);
        *out = QByteArray::fromHex(hex.toLatin1());
    }

    QJsonValue take(const char *key)
    {
        // Every read goes through here, which is what lets finish() tell known keys from misspelt
        // ones.
        seen.insert(QLatin1String(key));
        return object.value(QLatin1String(key));
    }

    QString child(const char *key) const { return path + QLatin1Char('.') + QLatin1String(key); }

    // Call last: reports keys that nothing read.
    bool finish()
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!seen.contains(it.key()))
                fail(QStringLiteral("%1.%2 is not a known key").arg(path, it.key()));
        }
        // The string is shared, so this is false after a failure in any reader that uses it, not
        // just in this object.
        return error->isEmpty();
    }

    void fail(const char *key, const QString &what) { fail(child(key) + QLatin1Char(' ') + what); }
    void fail(const QString &what)
    {
        // Messages from the keyed overload and from finish() already begin with the path; the test
        // keeps it from appearing twice.
        if (error->isEmpty())
            *error = what.startsWith(path) ? what : path + QLatin1Char(' ') + what;
    }

private:
    QJsonObject object;
    QString path;
    QString *error;
    QSet<QString> seen;
};

// An absent key and a wrong type both give an empty list, so callers can loop without a check;
// only the wrong type is an error. Element types are left to the caller.
QList<QJsonValue> arrayAt(ObjectReader &in, const char *key)
{
    const QJsonValue v = in.take(key);
    if (v.isUndefined())
        return {};
    if (!v.isArray()) {
        in.fail(key, QStringLiteral("is not an array"));
        return {};
    }
    const QJsonArray array = v.toArray();
    return QList<QJsonValue>(array.begin(), array.end());
}

void readTime(ObjectReader &in, MeterTime *time)
{
    const QJsonValue v = in.take("time");
    if (v.isUndefined())
        return;
    // The text form must be a real date and time. The array form is not range-checked, so [2024,
    // 13, 40, 25, 61, 61] passes through as it is.
    if (v.isString()) {
        const QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            return in.fail("time", QStringLiteral("is not \"yyyy-MM-dd HH:mm:ss\" (use an array for invalid dates)"));
        *time = {dt.date().year(), dt.date().month(), dt.date().day(),
                 dt.time().hour(), dt.time().minute(), dt.time().second()};
        return;
    }
    const QJsonArray parts = v.toArray();
    // toArray() on a value of another type is empty, so the size alone would reject it; either way
    // the time keeps its default.
    if (!v.isArray() || parts.size() != 6)
        return in.fail("time", QStringLiteral("is neither a date-time text nor six numbers"));
    int *fields[6] = {&time->year, &time->month, &time->day, &time->hour, &time->minute, &time->second};
    for (int i = 0; i < 6; ++i)
        *fields[i] = parts.at(i).toInt();
}

MeterWave readWave(const QJsonValue &value, const QString &path, QString *error)
{
    MeterWave wave;
    ObjectReader in(value, path, error);
    in.integer("kind", &wave.kind);
    in.integer("wavelength", &wave.wavelength);
    in.number("power", &wave.power);
    in.integer("unit", &wave.unit);
    in.number("linear", &wave.linear);
    in.integer("linearUnit", &wave.linearUnit);
    in.number("ref", &wave.ref);
    in.integer("frequency", &wave.frequency);
    in.integer("state", &wave.state);
    in.finish();
    return wave;
}

MeterRecord readRecord(const QJsonValue &value, const QString &path, QString *error)
{
    MeterRecord record;
    ObjectReader in(value, path, error);
    in.text("name", &record.name);
    in.integer("nameLength", &record.nameLength);
    readTime(in, &record.time);
    in.integer("number", &record.number);
    in.integer("flags", &record.flags);
    const QList<QJsonValue> waves = arrayAt(in, "waves");
    // The index goes into the path, so a message can point at
    // scenario.records.opm.items[0].waves[1].
    for (int i = 0; i < waves.size(); ++i)
        record.waves.append(readWave(waves.at(i), QStringLiteral("%1.waves[%2]").arg(path).arg(i), error));
    in.finish();
    return record;
}

void readRecordSet(const QJsonValue &value, const QString &path, MeterRecordSet *set, QString *error)
{
    ObjectReader in(value, path, error);
    in.integer("firstIndex", &set->firstIndex);
    in.integer("generate", &set->generated);
    const QList<QJsonValue> items = arrayAt(in, "items");
    // Appends in file order, and that order gives the indexes: the first item answers to
    // firstIndex, the next to firstIndex + 1.
    for (int i = 0; i < items.size(); ++i)
        set->items.append(readRecord(items.at(i), QStringLiteral("%1.items[%2]").arg(path).arg(i), error));
    in.finish();
}

MeterFault readFault(const QJsonValue &value, const QString &path, QString *error)
{
    MeterFault fault;
    ObjectReader in(value, path, error);
    in.boolean("always", &fault.always);
    in.integer("request", &fault.request);
    in.boolean("repeats", &fault.repeats);
    in.integer("record", &fault.record);
    QString kind;
    in.text("kind", &kind);
    if (!kind.isEmpty()) {
        // The position in the name list is the RecordKind value: "pon" is found at 2 and becomes
        // command 0x09. An unknown name gives -1 and must not reach the cast.
        const int k = QStringList({KindNames[0], KindNames[1], KindNames[2], KindNames[3]}).indexOf(kind);
        if (k < 0)
            in.fail("kind", QStringLiteral("is not one of opm, wave, pon, xgpon"));
        else
            fault.command = recordCommand(static_cast<RecordKind>(k));
    }
    // Giving both keys is an error even if they agree, since the number read here would replace
    // the one derived from the name.
    if (in.has("command")) {
        if (!kind.isEmpty())
            in.fail("command", QStringLiteral("and \"kind\" both name the command"));
        in.integer("command", &fault.command);
    }
    in.integer("times", &fault.times);
    in.integer("skip", &fault.skip);
    for (const QJsonValue &size : arrayAt(in, "chunks"))
        fault.chunks.append(size.toInt());
    in.integer("pauseMs", &fault.pauseMs);
    in.boolean("badStart", &fault.badStart);
    in.boolean("badSum", &fault.badSum);
    in.boolean("silent", &fault.silent);
    in.integer("status", &fault.status);
    in.hexBytes("garbage", &fault.garbage);
    in.hexBytes("before", &fault.before);
    in.integer("flipAt", &fault.flipAt);
    in.integer("flipMask", &fault.flipMask);
    in.integer("dropAt", &fault.dropAt);
    in.integer("insertAt", &fault.insertAt);
    in.hexBytes("insert", &fault.insert);
    in.integer("delayMs", &fault.delayMs);
    for (const QJsonValue &delay : arrayAt(in, "delaysMs"))
        fault.delaysMs.append(delay.toInt());
    in.boolean("vanish", &fault.vanish);
    // Request numbers start at 1, so 0 does not count as a key, while record 0 does. A command
    // alone is not enough: it narrows a trigger but is none itself.
    if (!fault.always && fault.request <= 0 && fault.record < 0)
        in.fail(QStringLiteral("needs \"always\", \"request\" or \"record\""));
    in.finish();
    return fault;
}

} // namespace

int recordCommand(RecordKind kind)
{
    // In RecordKind order. The gap at 0x08 is the real-time command, so the byte cannot be
    // computed from the kind by adding an offset.
    static const int commands[RecordKindCount] = {0x06, 0x07, 0x09, 0x0A};
    return commands[static_cast<int>(kind)];
}

bool recordKindOfCommand(int command, RecordKind *kind)
{
    // Searches through recordCommand, so both directions share one table. *kind is left untouched
    // when the command is not a record command.
    for (int k = 0; k < RecordKindCount; ++k) {
        if (recordCommand(static_cast<RecordKind>(k)) == command) {
            *kind = static_cast<RecordKind>(k);
            return true;
        }
    }
    return false;
}

bool MeterScenario::fromJson(const QByteArray &json, MeterScenario *scenario, QString *error)
{
    // An old message would count as a failure, because the readers judge success by this string
    // being empty.
    error->clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A null document means that the text did not parse, and the parser's offset is reported;
    // valid JSON with an array at the top gets the other message.
    if (!document.isObject()) {
        *error = document.isNull()
                     ? QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                     : QStringLiteral("scenario is not an object");
        return false;
    }
    // Filled separately and copied out at the very end, so the caller's scenario is unchanged when
    // reading fails.
    MeterScenario result;
    ObjectReader root(document.object(), QStringLiteral("scenario"), error);

    // The has() test makes the section optional: without it an absent one would reach ObjectReader
    // as undefined and be reported as not an object.
    if (root.has("identity")) {
        MeterIdentity &id = result.identity;
        ObjectReader in(root.take("identity"), root.child("identity"), error);
        in.integer("typeCode", &id.typeCode);
        in.integer("mode", &id.mode);
        in.integer("flag", &id.flag);
        in.boolean("records", &id.records);
        in.text("model", &id.model);
        in.text("version", &id.version);
        in.boolean("rtc", &id.rtc);
        in.finish();
    }
    // Preset to the default word, so an absent key passes the same checks as a written "queue".
    QString busy = QStringLiteral("queue");
    root.text("busy", &busy);
    if (busy == QLatin1String("ignore"))
        result.busy = BusyBehaviour::Ignore;
    else if (busy != QLatin1String("queue"))
        root.fail("busy", QStringLiteral("is not \"queue\" or \"ignore\""));
    if (root.has("counts")) {
        ObjectReader in(root.take("counts"), root.child("counts"), error);
        in.integer("opm", &result.opmCount);
        in.integer("pon", &result.ponCount);
        in.finish();
    }
    if (root.has("records")) {
        ObjectReader in(root.take("records"), root.child("records"), error);
        for (int k = 0; k < RecordKindCount; ++k) {
            if (in.has(KindNames[k]))
                readRecordSet(in.take(KindNames[k]), in.child(KindNames[k]), &result.records[k], error);
        }
        in.finish();
    }
    if (root.has("realtime")) {
        MeterRealTime &rt = result.realTime;
        ObjectReader in(root.take("realtime"), root.child("realtime"), error);
        in.integer("wavelength", &rt.wavelength);
        in.number("base", &rt.base);
        in.number("amplitude", &rt.amplitude);
        in.integer("period", &rt.period);
        in.integer("unit", &rt.unit);
        in.integer("linearUnit", &rt.linearUnit);
        in.number("ref", &rt.ref);
        in.integer("frequency", &rt.frequency);
        in.finish();
    }
    // Order matters: MeterResponder applies faults in this sequence and counts their firings by
    // position.
    const QList<QJsonValue> faults = arrayAt(root, "faults");
    for (int i = 0; i < faults.size(); ++i)
        result.faults.append(readFault(faults.at(i), QStringLiteral("scenario.faults[%1]").arg(i), error));
    // Also catches errors from the nested sections, whose own finish() results were ignored above.
    if (!root.finish())
        return false;
    *scenario = result;
    return true;
}
