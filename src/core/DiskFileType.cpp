// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DiskFileType.h"

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/Color.h"

namespace DiskFileTypes {

// Every kind in declaration order, `all` first; fromRawValue searches in this order.
const QList<DiskFileType>& allCases() {
    static const QList<DiskFileType> cases = {DiskFileType::all,   DiskFileType::folder, DiskFileType::pdf,
                                              DiskFileType::document, DiskFileType::image, DiskFileType::video,
                                              DiskFileType::audio, DiskFileType::code,   DiskFileType::zip,
                                              DiskFileType::app,   DiskFileType::other};
    return cases;
}

// Serves as both the filter title and the text fromRawValue matches, so a change here changes what
// reads back.
QString rawValue(DiskFileType type) {
    switch (type) {
        case DiskFileType::all: return QStringLiteral("All");
        case DiskFileType::folder: return QStringLiteral("Folders");
        case DiskFileType::pdf: return QStringLiteral("PDFs");
        case DiskFileType::document: return QStringLiteral("Documents");
        case DiskFileType::image: return QStringLiteral("Images");
        case DiskFileType::video: return QStringLiteral("Videos");
        case DiskFileType::audio: return QStringLiteral("Audio");
        case DiskFileType::code: return QStringLiteral("Code");
        case DiskFileType::zip: return QStringLiteral("Archives");
        case DiskFileType::app: return QStringLiteral("Apps");
        case DiskFileType::other: return QStringLiteral("Other");
    }
    return {};
}

// Linear search with an exact, case-sensitive comparison: "Folders" gives folder, "folders" gives
// none.
std::optional<DiskFileType> fromRawValue(const QString& raw) {
    for (DiskFileType t : allCases())
        if (rawValue(t) == raw) return t;
    return std::nullopt;
}

QString label(DiskFileType type) {
    switch (type) {
        case DiskFileType::all: return QStringLiteral("ALL");
        case DiskFileType::folder: return QStringLiteral("FOLDER");
        case DiskFileType::pdf: return QStringLiteral("PDF");
        case DiskFileType::document: return QStringLiteral("DOC");
        case DiskFileType::image: return QStringLiteral("IMAGE");
        case DiskFileType::video: return QStringLiteral("VIDEO");
        case DiskFileType::audio: return QStringLiteral("AUDIO");
        case DiskFileType::code: return QStringLiteral("CODE");
        case DiskFileType::zip: return QStringLiteral("ZIP / ARCHIVE");
        case DiskFileType::app: return QStringLiteral("APP");
        case DiskFileType::other: return QStringLiteral("FILE");
    }
    return {};
}

QString iconName(DiskFileType type) {
    switch (type) {
        case DiskFileType::all: return "square.grid.2x2.fill"_sym;
        case DiskFileType::folder: return "folder.fill"_sym;
        case DiskFileType::pdf: return "doc.richtext.fill"_sym;
        case DiskFileType::document: return "doc.text.fill"_sym;
        case DiskFileType::image: return "photo.fill"_sym;
        case DiskFileType::video: return "film.fill"_sym;
        case DiskFileType::audio: return "music.note"_sym;
        case DiskFileType::code: return "chevron.left.forwardslash.chevron.right"_sym;
        case DiskFileType::zip: return "archivebox.fill"_sym;
        case DiskFileType::app: return "app.fill"_sym;
        case DiskFileType::other: return "doc.fill"_sym;
    }
    return {};
}

// Colour as six hex digits without a leading '#', turned into a QColor by badgeColor through
// Color::hex. `all` and `folder` share one colour.
QString badgeHex(DiskFileType type) {
    switch (type) {
        case DiskFileType::all:
        case DiskFileType::folder: return QStringLiteral("0A84FF");
        case DiskFileType::pdf: return QStringLiteral("F43F5E");
        case DiskFileType::document: return QStringLiteral("6366F1");
        case DiskFileType::image: return QStringLiteral("06B6D4");
        case DiskFileType::video: return QStringLiteral("FF6B00");
        case DiskFileType::audio: return QStringLiteral("8B5CF6");
        case DiskFileType::code: return QStringLiteral("10B981");
        case DiskFileType::zip: return QStringLiteral("F59E0B");
        case DiskFileType::app: return QStringLiteral("D946EF");
        case DiskFileType::other: return QStringLiteral("64748B");
    }
    return {};
}

QColor badgeColor(DiskFileType type) { return Color::hex(badgeHex(type)); }

// Each set is a function-local static built on first call and kept for the program's life, so the
// returned reference stays valid. Entries are lower case without the dot, the form classify passes
// in. `all`, `folder` and `other` get the one empty set and so match no extension.
const QSet<QString>& matchingExtensions(DiskFileType type) {
    static const QSet<QString> none;
    static const QSet<QString> pdf = {"pdf"};
    static const QSet<QString> document = {"doc", "docx", "pages", "xls", "xlsx", "numbers", "ppt",
                                           "pptx", "key", "keynote", "txt", "rtf", "md", "csv",
                                           "tsv", "epub", "odt", "ods", "odp"};
    static const QSet<QString> image = {"png", "jpg", "jpeg", "heic", "heif", "webp", "gif", "svg", "tiff",
                                        "tif", "bmp", "ico", "raw", "dng", "psd", "ai", "cr2", "nef"};
    static const QSet<QString> video = {"mp4", "mov", "mkv", "avi", "webm", "m4v",
                                        "flv", "wmv", "3gp", "m2ts", "mpeg", "mpg"};
    static const QSet<QString> audio = {"mp3", "wav", "flac", "m4a", "aac", "ogg", "aiff", "wma", "alac"};
    static const QSet<QString> code = {"swift", "ts", "tsx", "js", "jsx", "py", "java", "kt", "c",
                                       "cpp", "h", "hpp", "m", "mm", "go", "rs", "html", "css",
                                       "json", "yaml", "yml", "sh", "sql", "rb", "php", "xml", "toml"};
    // Only the last extension is ever looked up, so "x.tar.gz" reaches this set through "gz" and
    // "x.tar" through "tar".
    static const QSet<QString> zip = {"zip", "tar", "gz", "tgz", "bz2", "7z", "rar", "dmg", "iso", "pkg", "xz"};
    // Application bundles, AppImages and desktop launchers; a Flatpak app folder is found by place.
    static const QSet<QString> app = {"app", "appimage", "desktop"};
    // The `app` set is returned here, but classify checks "appimage" and "desktop" on its own and
    // never consults this set for files.
    switch (type) {
        case DiskFileType::pdf: return pdf;
        case DiskFileType::document: return document;
        case DiskFileType::image: return image;
        case DiskFileType::video: return video;
        case DiskFileType::audio: return audio;
        case DiskFileType::code: return code;
        case DiskFileType::zip: return zip;
        case DiskFileType::app: return app;
        default: return none;
    }
}

// A search-index predicate per kind, matching either a content type or a name pattern. `all`,
// `folder` and `other` give none. The name patterns are written out here and are not built from
// matchingExtensions, so editing one list leaves the other unchanged.
std::optional<QString> spotlightQuery(DiskFileType type) {
    switch (type) {
        case DiskFileType::pdf:
            return QStringLiteral("kMDItemContentTypeTree == 'com.adobe.pdf' || kMDItemFSName == '*.pdf'c");
        // PDFs fall under the document content type as well, so they are excluded here; they have
        // a kind of their own.
        case DiskFileType::document:
            return QStringLiteral(
                "(kMDItemContentTypeTree == 'public.document' && kMDItemContentTypeTree != 'com.adobe.pdf') || "
                "(kMDItemFSName == '*.doc'c || kMDItemFSName == '*.docx'c || kMDItemFSName == '*.pages'c || "
                "kMDItemFSName == '*.xls'c || kMDItemFSName == '*.xlsx'c || kMDItemFSName == '*.numbers'c || "
                "kMDItemFSName == '*.ppt'c || kMDItemFSName == '*.pptx'c || kMDItemFSName == '*.key'c || "
                "kMDItemFSName == '*.txt'c || kMDItemFSName == '*.rtf'c || kMDItemFSName == '*.md'c || "
                "kMDItemFSName == '*.csv'c)");
        case DiskFileType::image:
            return QStringLiteral(
                "kMDItemContentTypeTree == 'public.image' || (kMDItemFSName == '*.png'c || kMDItemFSName == "
                "'*.jpg'c || kMDItemFSName == '*.jpeg'c || kMDItemFSName == '*.heic'c || kMDItemFSName == "
                "'*.webp'c || kMDItemFSName == '*.gif'c || kMDItemFSName == '*.svg'c || kMDItemFSName == "
                "'*.raw'c || kMDItemFSName == '*.psd'c)");
        case DiskFileType::video:
            return QStringLiteral(
                "kMDItemContentTypeTree == 'public.movie' || kMDItemContentTypeTree == 'public.video' || "
                "(kMDItemFSName == '*.mp4'c || kMDItemFSName == '*.mov'c || kMDItemFSName == '*.mkv'c || "
                "kMDItemFSName == '*.avi'c || kMDItemFSName == '*.webm'c || kMDItemFSName == '*.m4v'c || "
                "kMDItemFSName == '*.flv'c || kMDItemFSName == '*.wmv'c)");
        case DiskFileType::audio:
            return QStringLiteral(
                "kMDItemContentTypeTree == 'public.audio' || (kMDItemFSName == '*.mp3'c || kMDItemFSName == "
                "'*.wav'c || kMDItemFSName == '*.m4a'c || kMDItemFSName == '*.flac'c || kMDItemFSName == "
                "'*.aac'c || kMDItemFSName == '*.ogg'c)");
        case DiskFileType::code:
            return QStringLiteral(
                "(kMDItemFSName == '*.swift'c || kMDItemFSName == '*.ts'c || kMDItemFSName == '*.js'c || "
                "kMDItemFSName == '*.py'c || kMDItemFSName == '*.java'c || kMDItemFSName == '*.kt'c || "
                "kMDItemFSName == '*.c'c || kMDItemFSName == '*.cpp'c || kMDItemFSName == '*.h'c || "
                "kMDItemFSName == '*.go'c || kMDItemFSName == '*.rs'c || kMDItemFSName == '*.html'c || "
                "kMDItemFSName == '*.css'c || kMDItemFSName == '*.json'c || kMDItemFSName == '*.yaml'c || "
                "kMDItemFSName == '*.sh'c || kMDItemFSName == '*.sql'c)");
        case DiskFileType::zip:
            return QStringLiteral(
                "kMDItemContentTypeTree == 'public.archive' || kMDItemContentTypeTree == 'com.apple.disk-image' "
                "|| (kMDItemFSName == '*.zip'c || kMDItemFSName == '*.dmg'c || kMDItemFSName == '*.tar.gz'c || "
                "kMDItemFSName == '*.tgz'c || kMDItemFSName == '*.7z'c || kMDItemFSName == '*.rar'c || "
                "kMDItemFSName == '*.pkg'c || kMDItemFSName == '*.iso'c)");
        case DiskFileType::app:
            return QStringLiteral("kMDItemContentTypeTree == 'com.apple.application-bundle' || kMDItemFSName == '*.app'c");
        default:
            return std::nullopt;
    }
}

// Tests only the text of the path; nothing is read from disk. It takes the standardized path's
// parent, that is every '/'-separated section but the last. For "/var/lib/flatpak/app/org.x.Y" the
// parent is "/var/lib/flatpak/app", which matches. A deeper "/var/lib/flatpak/app/org.x.Y/current"
// has parent ".../org.x.Y" and does not match.
bool isFlatpakAppFolder(const QString& path) {
    // <installation>/app/<id>: ~/.local/share/flatpak/app/org.gimp.GIMP, /var/lib/flatpak/app/...
    const QString parent = PathText::standardized(path).section(QLatin1Char('/'), 0, -2);
    return parent.endsWith(QLatin1String("/flatpak/app"));
}

// For a folder, the extension "app" or a Flatpak app folder makes it `app`; any other folder is
// `folder`. A file named "x.app" is not `app`, because the loop below leaves that kind out. For
// files the extension is lower-cased first: "Report.PDF" gives "pdf" and so `pdf`. The loop's
// order decides the kind if an extension ever sat in two sets. A last extension found in no set,
// such as ".bin", gives `other`.
DiskFileType classify(const QString& path, bool isDirectory) {
    const QString ext = PathText::lastExtension(path).toLower();
    if (isDirectory)
        return ext == QLatin1String("app") || isFlatpakAppFolder(path) ? DiskFileType::app : DiskFileType::folder;
    if (ext == QLatin1String("appimage") || ext == QLatin1String("desktop")) return DiskFileType::app;
    for (DiskFileType t : {DiskFileType::pdf, DiskFileType::video, DiskFileType::zip, DiskFileType::code,
                           DiskFileType::image, DiskFileType::audio, DiskFileType::document})
        if (matchingExtensions(t).contains(ext)) return t;
    return DiskFileType::other;
}

}  // namespace DiskFileTypes
