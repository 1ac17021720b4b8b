// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace platform {

// Values are stored as tagged text so their type survives the INI file ("bool:true",
// "int:42", "list:[...]"). QSettings alone would hand every scalar back as a string and a
// one-element list back as a plain string, which makes "wrong type reads as absent" impossible.
namespace {
constexpr auto kBool = "bool:";
constexpr auto kInt = "int:";
constexpr auto kDouble = "double:";
constexpr auto kString = "string:";
constexpr auto kList = "list:";
constexpr auto kData = "data:";
constexpr auto kDate = "date:";
constexpr auto kMap = "map:";

std::optional<QString> payload(const std::optional<QString>& raw, const char* tag) {
    if (!raw || !raw->startsWith(QLatin1String(tag))) return std::nullopt;
    return raw->mid(int(qstrlen(tag)));
}
}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store(defaultFilePath());
    return store;
}

QString SettingsStore::defaultFilePath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
    return QDir::cleanPath(config) + "/Harborstead/Harborstead.conf";
}

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const { return m_settings->fileName(); }

std::optional<QString> SettingsStore::read(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    const QVariant v = m_settings->value(key);
    if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

void SettingsStore::write(const QString& key, const QString& encoded) {
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, encoded);
    if (m_batchDepth == 0) m_settings->sync();
}

std::optional<bool> SettingsStore::boolValue(const QString& key) const {
    const auto p = payload(read(key), kBool);
    if (p == QLatin1String("true")) return true;
    if (p == QLatin1String("false")) return false;
    return std::nullopt;
}

std::optional<qint64> SettingsStore::integerValue(const QString& key) const {
    const auto p = payload(read(key), kInt);
    if (!p) return std::nullopt;
    bool ok = false;
    const qint64 v = p->toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<double> SettingsStore::doubleValue(const QString& key) const {
    const auto raw = read(key);
    if (auto p = payload(raw, kDouble)) {
        bool ok = false;
        const double v = p->toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    // Whole numbers are numbers too.
    if (auto i = integerValue(key)) return double(*i);
    return std::nullopt;
}

std::optional<QString> SettingsStore::stringValue(const QString& key) const { return payload(read(key), kString); }

std::optional<QStringList> SettingsStore::stringListValue(const QString& key) const {
    const auto p = payload(read(key), kList);
    if (!p) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(p->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QStringList list;
    for (const auto& value : doc.array()) {
        if (!value.isString()) return std::nullopt;
        list << value.toString();
    }
    return list;
}

std::optional<QByteArray> SettingsStore::dataValue(const QString& key) const {
    const auto p = payload(read(key), kData);
    if (!p) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(p->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

std::optional<QDateTime> SettingsStore::dateValue(const QString& key) const {
    const auto p = payload(read(key), kDate);
    if (!p) return std::nullopt;
    const QDateTime d = QDateTime::fromString(*p, Qt::ISODateWithMs);
    return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

std::optional<QMap<QString, qint64>> SettingsStore::integerMapValue(const QString& key) const {
    const auto p = payload(read(key), kMap);
    if (!p) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(p->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    QMap<QString, qint64> map;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble()) return std::nullopt;
        map.insert(it.key(), it.value().toVariant().toLongLong());
    }
    return map;
}

void SettingsStore::setBool(const QString& key, bool value) { write(key, QString(kBool) + (value ? "true" : "false")); }
void SettingsStore::setInteger(const QString& key, qint64 value) { write(key, QString(kInt) + QString::number(value)); }
void SettingsStore::setDouble(const QString& key, double value) {
    write(key, QString(kDouble) + QString::number(value, 'g', 17));
}
void SettingsStore::setString(const QString& key, const QString& value) { write(key, QString(kString) + value); }
void SettingsStore::setStringList(const QString& key, const QStringList& value) {
    write(key, QString(kList) + QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact)));
}
void SettingsStore::setData(const QString& key, const QByteArray& value) {
    write(key, QString(kData) + QString::fromLatin1(value.toBase64()));
}
void SettingsStore::setDate(const QString& key, const QDateTime& value) {
    write(key, QString(kDate) + value.toUTC().toString(Qt::ISODateWithMs));
}

void SettingsStore::setIntegerMap(const QString& key, const QMap<QString, qint64>& value) {
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it) object.insert(it.key(), it.value());
    write(key, QString(kMap) + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

bool SettingsStore::contains(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void SettingsStore::remove(const QString& key) {
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    if (m_batchDepth == 0) m_settings->sync();
}

void SettingsStore::sync() {
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

void SettingsStore::writeTogether(const std::function<void()>& changes) {
    {
        QMutexLocker lock(&m_mutex);
        ++m_batchDepth;
    }
    // Whatever `changes` does, the batch must end, or later writes would never reach the file.
    struct EndBatch {
        SettingsStore* store;
        ~EndBatch() {
            QMutexLocker lock(&store->m_mutex);
            if (--store->m_batchDepth == 0) store->m_settings->sync();
        }
    } end{this};
    changes();
}

}  // namespace platform
