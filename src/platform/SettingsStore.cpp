// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/NameText.h"
#include "platform/Notices.h"
#include "platform/SettingsFile.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/OwnFile.h"
#include "platform/files/SetAside.h"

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

QString SettingsStore::defaultFilePath() { return baseFolders().config + "/Harborstead/Harborstead.conf"; }

SettingsStore::SettingsStore(const QString& filePath) : m_filePath(filePath) {
    open();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const { return m_filePath; }

bool SettingsStore::setAside(const QString& path, const QString& why) {
    const QString name = QFileInfo(path).fileName();
    if (const auto aside = files::setAside(path, QStringLiteral("damaged"))) {
        notices::say({QStringLiteral("Settings Set Aside"),
                      QStringLiteral("Harborstead's file %1 was %2. It was kept as %3, and Harborstead started with "
                                     "its defaults.")
                          .arg(names::inSentence(name), why, names::inSentence(QFileInfo(*aside).fileName())),
                      "Settings file " + QFile::encodeName(name) + " was " + why.toLocal8Bit() + "; moved it aside to " +
                          QFile::encodeName(*aside) + " and started with the defaults"});
        return true;
    }
    m_unusable = QStringLiteral("%1 is %2 and could not be moved aside").arg(names::inSentence(path), why);
    notices::say({QStringLiteral("Settings Not Kept"),
                  QStringLiteral("Harborstead's file %1. Harborstead started with its defaults, and what changes is "
                                 "kept only until it quits.")
                      .arg(m_unusable),
                  "Settings file " + QFile::encodeName(path) + " is " + why.toLocal8Bit() + " and could not be moved aside"});
    return false;
}

void SettingsStore::open() {
    // Qt would open the file, and its lock on the first save, whatever they are: a FIFO there
    // waits for a writer for ever, a link to /dev/zero reads without end. Both are looked at first.
    QByteArray text;
    if (const auto why = settings_file::unreadableReason(m_filePath, &text)) setAside(m_filePath, *why);
    // Qt is handed the file a link leads to: its save replaces the file it names, and would turn
    // the user's link into a file of its own. Its lock lies beside that file.
    const files::OwnFilePlace place = files::ownFilePlace(m_filePath);
    m_targetPath = place.refusal.isEmpty() ? place.path : m_filePath;
    QByteArray lockText;
    const QString lock = m_targetPath + QStringLiteral(".lock");
    if (m_unusable.isEmpty())
        if (const auto why = settings_file::unreadableReason(lock, &lockText)) setAside(lock, *why);
    if (!m_unusable.isEmpty()) {
        // Values live on a scratch file for this session; every save says it did not reach the file.
        m_scratch = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<QSettings>(m_scratch->filePath(QStringLiteral("Harborstead.conf")),
                                                 QSettings::IniFormat);
        return;
    }
    m_settings = std::make_unique<QSettings>(m_targetPath, QSettings::IniFormat);
    // A file Qt could not parse, or one whose line swallows the keys after it, would lose those
    // keys (the savings ledger among them) with the next save: it is kept aside instead.
    const bool unparsed = m_settings->status() != QSettings::NoError;
    if (!unparsed && !settings_file::leavesQuoteOpen(text)) return;
    m_settings.reset();
    const QString why = unparsed ? QStringLiteral("damaged (Qt could not read it)")
                                 : QStringLiteral("damaged (a line leaves a quote open)");
    // The damaged file itself is kept aside; a link to it stays and leads to the fresh file.
    if (!setAside(m_targetPath, why)) {
        m_scratch = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<QSettings>(m_scratch->filePath(QStringLiteral("Harborstead.conf")),
                                                 QSettings::IniFormat);
        return;
    }
    if (place.linked) {
        // Until the first save the link would lead nowhere, and be set aside at the next start.
        const int fd = ::open(QFile::encodeName(m_targetPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    m_settings = std::make_unique<QSettings>(m_targetPath, QSettings::IniFormat);
}

void SettingsStore::renewAfterFailure() {
    QMap<QString, QVariant> values;
    for (const QString& key : m_settings->allKeys()) values.insert(key, m_settings->value(key));
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(m_targetPath, QSettings::IniFormat);
    for (const QString& key : m_settings->allKeys())
        if (!values.contains(key)) m_settings->remove(key);
    for (auto it = values.cbegin(); it != values.cend(); ++it) m_settings->setValue(it.key(), it.value());
}

void SettingsStore::syncLocked() {
    // Qt keeps the first error for good: after a failed save, a fresh object over the same values
    // tells this save's outcome on its own.
    if (m_saveFailed && m_unusable.isEmpty()) renewAfterFailure();
    m_settings->sync();
    std::optional<QString> failure;
    if (!m_unusable.isEmpty()) {
        failure = m_unusable;
    } else if (m_settings->status() != QSettings::NoError) {
        failure = settings_file::whyWritesFail(QFileInfo(m_targetPath).path())
                      .value_or(QStringLiteral("the file could not be replaced"));
    }
    if (!failure) {
        m_saveFailed = false;
        return;
    }
    if (m_saveFailed) return;  // said once, until a save succeeds again
    m_saveFailed = true;
    // Said once the mutex is released: a listener may read or write settings.
    m_queued << Notice{QStringLiteral("Settings Not Saved"),
                       QStringLiteral("Harborstead could not save its settings and savings to %1: %2.")
                           .arg(names::inSentence(m_filePath), *failure),
                       {}};
}

bool SettingsStore::lastSaveSucceeded() const {
    QMutexLocker lock(&m_mutex);
    return !m_saveFailed;
}

void SettingsStore::sayQueued() {
    QList<Notice> queued;
    {
        QMutexLocker lock(&m_mutex);
        queued.swap(m_queued);
    }
    // As every notice of the program: on the terminal and in the window too.
    for (const Notice& notice : queued) notices::say(notice);
}

std::optional<QString> SettingsStore::read(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    const QVariant v = m_settings->value(key);
    if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

void SettingsStore::write(const QString& key, const QString& encoded) {
    {
        QMutexLocker lock(&m_mutex);
        m_settings->setValue(key, encoded);
        if (m_batchDepth == 0) syncLocked();
    }
    sayQueued();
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
    {
        QMutexLocker lock(&m_mutex);
        m_settings->remove(key);
        if (m_batchDepth == 0) syncLocked();
    }
    sayQueued();
}

void SettingsStore::sync() {
    {
        QMutexLocker lock(&m_mutex);
        syncLocked();
    }
    sayQueued();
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
            {
                QMutexLocker lock(&store->m_mutex);
                if (--store->m_batchDepth == 0) store->syncLocked();
            }
            store->sayQueued();
        }
    } end{this};
    changes();
}

}  // namespace platform
