// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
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
constexpr auto kBool = settings_file::tags::boolean;
constexpr auto kInt = settings_file::tags::integer;
constexpr auto kDouble = settings_file::tags::real;
constexpr auto kString = settings_file::tags::text;
constexpr auto kList = settings_file::tags::list;
constexpr auto kData = settings_file::tags::data;
constexpr auto kDate = settings_file::tags::date;
constexpr auto kMap = settings_file::tags::map;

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
    sayQueued();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const { return m_filePath; }

namespace {

const QString kKeptInMemory = QStringLiteral("what changes is kept only until Harborstead quits");

}  // namespace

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
    const QString unusable = QStringLiteral("%1 is %2 and could not be moved aside").arg(names::inSentence(path), why);
    keepInMemory(unusable, {QStringLiteral("Settings Not Kept"),
                            QStringLiteral("Harborstead's file %1. Harborstead started with its defaults, and %2.")
                                .arg(unusable, kKeptInMemory),
                            "Settings file " + QFile::encodeName(path) + " is " + why.toLocal8Bit() + " and could not be moved aside"});
    return false;
}

void SettingsStore::leaveUsersLink(const QString& which, const QString& path, const settings_file::Unreadable& unusable) {
    // The link is the user's (a dotfiles manager's), and so is what it leads to, whatever its size
    // or kind: neither is renamed, set aside or written, and the notice says where the link led.
    const QString how = files::whereLinkLeads(path, unusable.target, unusable.what);
    const QString plain = files::whereLinkLeads(path, unusable.target, unusable.what, files::Naming::plain);
    keepInMemory(how, {QStringLiteral("Settings Not Kept"),
                       QStringLiteral("Harborstead's %1 %2, not Harborstead's own. It was left as it is: Harborstead "
                                      "%3, and %4.")
                           .arg(which, how,
                                m_values.isEmpty() ? QStringLiteral("started with its defaults")
                                                   : QStringLiteral("read its settings"),
                                kKeptInMemory),
                       "Settings " + which.section(u' ', 1).toLocal8Bit() + ' ' + plain.toLocal8Bit() +
                           "; left it as it is and keeps the settings in memory"});
}

void SettingsStore::keepInMemory(const QString& why, const Notice& notice) {
    m_inMemory = why;
    m_saveFailed = true;  // no save reaches the file, and the notice says so
    m_queued << notice;
}

bool SettingsStore::load(const QString& path) {
    m_values.clear();
    // Only read: an object with no changes writes nothing when it goes.
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return false;
    for (const QString& key : file.allKeys()) m_values.insert(key, file.value(key));
    return true;
}

void SettingsStore::open() {
    // Qt would open the file, and its lock on the first save, whatever they are: a FIFO there
    // waits for a writer for ever, a link to /dev/zero reads without end. Both are looked at first.
    QByteArray text;
    if (const auto unusable = settings_file::unreadableReason(m_filePath, &text)) {
        if (unusable->linked) return leaveUsersLink(QStringLiteral("settings file"), m_filePath, *unusable);
        if (!setAside(m_filePath, unusable->why)) return;
        text.clear();
    }
    // Qt is handed the file a link leads to: its save replaces the file it names, and would turn
    // the user's link into a file of its own. Its lock lies beside that file.
    const files::OwnFilePlace place = files::ownFilePlace(m_filePath);
    m_targetPath = place.refusal.isEmpty() ? place.path : m_filePath;
    // Qt is handed a name it encodes back to the very file: a link into a folder whose name is not
    // UTF-8 is read and saved through that folder held open.
    const std::optional<QString> forQt = files::nameQtCanOpen(m_targetPath, m_targetFolder);
    if (!forQt) {
        const QString why = QStringLiteral("%1 is a link to %2, whose name Harborstead cannot open")
                                .arg(names::inSentence(m_filePath), names::inSentence(m_targetPath));
        keepInMemory(why, {QStringLiteral("Settings Not Kept"),
                           QStringLiteral("Harborstead's settings file %1. It was left as it is: Harborstead started "
                                          "with its defaults, and %2.")
                               .arg(why, kKeptInMemory),
                           "Settings file " + QFile::encodeName(m_filePath) +
                               " leads to a name that cannot be opened; left it as it is and keeps the settings in memory"});
        return;
    }
    m_targetForQt = *forQt;
    if (place.exists && place.reachedFromElsewhere()) {
        // Another way leads to this file: only what it holds makes it the program's. Anything
        // else is the user's (a document, another program's settings) and is never written,
        // renamed or set aside, nor is a lock made beside it.
        const QString how = files::howReached(m_filePath, place);
        const QByteArray plainHow = files::howReached(m_filePath, place, files::Naming::plain).toLocal8Bit();
        if (const auto foreign = settings_file::whyNotItsSettings(text)) {
            keepInMemory(QStringLiteral("%1, which holds %2").arg(how, *foreign),
                         {QStringLiteral("Settings Not Kept"),
                          QStringLiteral("Harborstead's settings file %1, which holds %2, not Harborstead's settings. "
                                         "It was left as it is: Harborstead started with its defaults, and %3.")
                              .arg(how, *foreign, kKeptInMemory),
                          "Settings file " + plainHow + " holding " + foreign->toLocal8Bit() +
                              "; left it as it is and keeps the settings in memory"});
            return;
        }
        if (place.names > 1) {
            // Qt saves by replacing the file, which would part this name from the others unseen.
            if (!load(m_targetForQt) || settings_file::leavesQuoteOpen(text)) m_values.clear();
            keepInMemory(QStringLiteral("%1, and a save would part them").arg(how),
                         {QStringLiteral("Settings Not Kept"),
                          QStringLiteral("Harborstead's settings file %1, and a save would part it from them. It was "
                                         "left as it is: Harborstead read its settings, and %2. A symbolic link is "
                                         "read and saved through.")
                              .arg(how, kKeptInMemory),
                          "Settings file " + plainHow + "; left it as it is and keeps the settings in memory"});
            return;
        }
    }
    QByteArray lockText;
    const QString lock = m_targetPath + QStringLiteral(".lock");
    if (const auto unusable = settings_file::unreadableReason(lock, &lockText)) {
        if (unusable->linked) {
            // The settings themselves are fine: read (Qt takes no lock to read), never saved.
            if (!load(m_targetForQt) || settings_file::leavesQuoteOpen(text)) m_values.clear();
            return leaveUsersLink(QStringLiteral("settings lock"), lock, *unusable);
        }
        if (!setAside(lock, unusable->why)) return;
    }
    // A file Qt could not parse, or one whose line swallows the keys after it, would lose those
    // keys (the savings ledger among them) with the next save: it is kept aside instead.
    const bool parsed = load(m_targetForQt);
    if (!parsed || settings_file::leavesQuoteOpen(text)) {
        m_values.clear();
        const QString why = !parsed ? QStringLiteral("damaged (Qt could not read it)")
                                    : QStringLiteral("damaged (a line leaves a quote open)");
        // The damaged file itself is kept aside; a link to it stays and leads to the fresh file.
        if (!setAside(m_targetPath, why)) return;
        if (place.linked) {
            // Until the first save the link would lead nowhere, and keep the settings of the next
            // start in memory.
            const int fd = ::open(names::exactBytes(m_targetPath).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
    }
    m_seen = files::fileIdentity(m_targetPath);
}

std::optional<QString> SettingsStore::whyNoLongerItsOwn() const {
    const files::OwnFilePlace place = files::ownFilePlace(m_filePath);
    if (!place.refusal.isEmpty()) return QStringLiteral("it is now %1").arg(place.refusal);
    if (place.path != m_targetPath) return QStringLiteral("it now leads to %1").arg(names::inSentence(place.path));
    const std::optional<files::FileIdentity> now = files::fileIdentity(m_targetPath);
    // Still the file read or last written, or still none: a save there overwrites nothing of anyone's.
    if (now == m_seen || !now) return std::nullopt;
    // Changed since (a hand edit, another file put there): judged again by what it holds.
    if (!now->regular) return QStringLiteral("it is now not a regular file");
    if (now->names > 1) return QStringLiteral("it now has other names too (hard links)");
    const auto text = files::readOutsideFile(m_targetPath, files::OutsideKind::ownSettings);
    if (!text) return QStringLiteral("it can no longer be read");
    if (const auto foreign = settings_file::whyNotItsSettings(*text)) return QStringLiteral("it now holds %1").arg(*foreign);
    return std::nullopt;
}

void SettingsStore::syncLocked() {
    // In memory for the session: that was said when it began, and every save reports failure.
    if (!m_inMemory.isEmpty() || m_unsaved.isEmpty()) return;
    if (const auto why = whyNoLongerItsOwn()) {
        // Said once the mutex is released: a listener may read or write settings.
        keepInMemory(*why, {QStringLiteral("Settings Not Saved"),
                            QStringLiteral("Harborstead's settings file %1 changed while Harborstead ran: %2. It was left "
                                           "as it is, and %3.")
                                .arg(names::inSentence(m_filePath), *why, kKeptInMemory),
                            "Settings file " + QFile::encodeName(m_filePath) + " changed: " + why->toLocal8Bit() +
                                "; left it as it is and keeps the settings in memory"});
        return;
    }
    std::optional<QString> failure;
    {
        // A fresh object each time: Qt keeps an object's first error for good, and one living
        // between saves would write its changes to whatever the path names when it goes.
        QSettings file(m_targetForQt, QSettings::IniFormat);
        for (const QString& key : std::as_const(m_unsaved)) {
            const auto value = m_values.constFind(key);
            if (value != m_values.cend()) file.setValue(key, *value);
            else file.remove(key);
        }
        file.sync();
        if (file.status() != QSettings::NoError)
            failure = settings_file::whyWritesFail(QFileInfo(m_targetPath).path())
                          .value_or(QStringLiteral("the file could not be replaced"));
    }
    if (!failure) {
        m_unsaved.clear();
        m_seen = files::fileIdentity(m_targetPath);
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
    const QVariant v = m_values.value(key);
    if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

void SettingsStore::write(const QString& key, const QString& encoded) {
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, encoded);
        m_unsaved.insert(key);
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
    return m_values.contains(key);
}

void SettingsStore::remove(const QString& key) {
    {
        QMutexLocker lock(&m_mutex);
        m_values.remove(key);
        m_unsaved.insert(key);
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
