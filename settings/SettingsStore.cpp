// The settings store on QSettings, with an INI reader and writer that keep values as typed.
#include "settings/SettingsStore.h"

#include "files/ScanFormat.h"

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

namespace tv {
namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool NeedsQuotes(const QString& value)
{
    if (value != TrimBlanks(value))
        return true;
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

// Sections and keys match without regard to case; as with the Windows
// profile, the first spelling of a section and the first value of a key win
// when a hand-edited file repeats them.
bool ReadIni(QIODevice& device, QSettings::SettingsMap& map)
{
    // UTF-8 as we write it; a hand-edited file in an 8-bit code page is taken
    // byte for byte, so its accented letters survive the next write.
    const QByteArray bytes = device.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    const QStringList lines = text.split(u'\n');
    QString section;
    QHash<QString, QString> sectionSpelling; // lower case -> first spelling
    QSet<QString> seen;
    for (const QString& raw : lines) {
        const QString line = TrimBlanks(QString(raw).remove(u'\r'));
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = TrimBlanks(line.mid(1, close < 0 ? -1 : close - 1));
            section = sectionSpelling.value(name.toLower(), name);
            sectionSpelling.insert(name.toLower(), section);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = TrimBlanks(line.left(eq));
        if (key.isEmpty())
            continue;
        QString value = TrimBlanks(line.mid(eq + 1));
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        const QString fullKey = section.isEmpty() ? key : section + u'/' + key;
        if (seen.contains(fullKey.toLower()))
            continue;
        seen.insert(fullKey.toLower());
        map.insert(fullKey, value);
    }
    return true;
}

// Written so that ReadIni gives every one-line value back unchanged: a value
// with blanks at either end, or already in quotes, is put in quotes.
bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map)
{
#ifdef Q_OS_WIN
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    QString out;
    QString current;
    bool first = true;
    // Keys outside any section come first, as a section-less INI has them.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const qsizetype slash = it.key().indexOf(u'/');
            if ((slash >= 0) != (pass == 1))
                continue;
            const QString section = slash >= 0 ? it.key().left(slash) : QString();
            const QString key = slash >= 0 ? it.key().mid(slash + 1) : it.key();
            if (pass == 1 && (first || section != current)) {
                if (!out.isEmpty())
                    out += eol;
                out += u'[' + section + u']' + eol;
                current = section;
                first = false;
            }
            const QString value = it.value().toString();
            out += key + u'=' + (NeedsQuotes(value) ? u'"' + value + u'"' : value) + eol;
        }
    }
    const QByteArray bytes = out.toUtf8();
    return device.write(bytes) == bytes.size();
}

// Registered once per process; QSettings keeps the table of formats.
QSettings::Format TextIniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), ReadIni, WriteIni);
    return format;
}

bool IsValidKey(std::string_view key)
{
    if (key.empty() || key.front() == ' ' || key.back() == ' ' || key.front() == '\t' || key.back() == '\t' ||
        key.front() == '[' || key.front() == ';' || key.front() == '#')
        return false;
    return key.find_first_of("=/\\\r\n") == std::string_view::npos;
}

QString ToQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(TextIniFormat(), QSettings::UserScope, QStringLiteral("TorVelin"), QStringLiteral("TorVelin"))
{
    // One file only: no organisation-wide or system-wide file is consulted.
    m_settings.setFallbacksEnabled(false);
}

SettingsStore::SettingsStore(const std::string& iniPath)
    : m_settings(QString::fromStdString(iniPath), TextIniFormat())
{
    m_settings.setFallbacksEnabled(false);
}

std::string SettingsStore::FilePath() const
{
    return m_settings.fileName().toStdString();
}

QString SettingsStore::FindGroup()
{
    const QString wanted = ToQString(SettingsSection);
    for (const QString& g : m_settings.childGroups()) {
        if (g.compare(wanted, Qt::CaseInsensitive) == 0)
            return g;
    }
    return wanted;
}

std::optional<std::string> SettingsStore::Value(std::string_view key)
{
    if (!IsValidKey(key))
        return std::nullopt;
    m_settings.sync(); // takes in what another store or process wrote
    const QString wanted = ToQString(key);
    m_settings.beginGroup(FindGroup());
    std::optional<std::string> result;
    for (const QString& k : m_settings.childKeys()) {
        if (k.compare(wanted, Qt::CaseInsensitive) == 0) {
            result = m_settings.value(k).toString().toStdString();
            break;
        }
    }
    m_settings.endGroup();
    return result;
}

bool SettingsStore::Write(std::string_view key, std::string_view text)
{
    if (!IsValidKey(key))
        return false;
    const std::size_t lineEnd = text.find_first_of("\r\n");
    const std::string_view line = lineEnd == std::string_view::npos ? text : text.substr(0, lineEnd);
    m_settings.sync();
    const QString name = ToQString(key);
    m_settings.beginGroup(FindGroup());
    for (const QString& k : m_settings.childKeys()) {
        if (k.compare(name, Qt::CaseInsensitive) == 0 && k != name)
            m_settings.remove(k);
    }
    m_settings.setValue(name, ToQString(line));
    m_settings.endGroup();
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

std::string ReadSettingText(SettingsStore& store, std::string_view key, std::string_view defaultText,
                            std::size_t capacity)
{
    if (capacity == 0)
        return {};
    std::optional<std::string> value = store.Value(key);
    std::string text = value ? std::move(*value) : std::string(defaultText);
    if (text.size() > capacity - 1) {
        std::size_t cut = capacity - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

std::string ReadSettingText(SettingsStore& store, const TextSetting& setting)
{
    return ReadSettingText(store, setting.key, setting.defaultText, setting.capacity);
}

std::int32_t SettingTextToNumber(std::string_view text)
{
    std::int32_t value = 0;
    return ParseInt(text, value) ? value : 0;
}

std::int32_t ReadSettingNumber(SettingsStore& store, std::string_view key, std::int32_t defaultValue)
{
    const std::optional<std::string> value = store.Value(key);
    return value ? SettingTextToNumber(*value) : defaultValue;
}

std::int32_t ReadSettingNumber(SettingsStore& store, const NumberSetting& setting)
{
    return ReadSettingNumber(store, setting.key, setting.defaultValue);
}

std::int32_t ReadSettingTextAsNumber(SettingsStore& store, std::string_view key, std::int32_t defaultValue)
{
    return SettingTextToNumber(ReadSettingText(store, key, std::to_string(defaultValue), NumberTextCapacity));
}

std::int32_t ReadSettingTextAsNumber(SettingsStore& store, const NumberSetting& setting)
{
    return ReadSettingTextAsNumber(store, setting.key, setting.defaultValue);
}

bool WriteSetting(SettingsStore& store, std::string_view key, std::string_view text)
{
    return store.Write(key, text);
}

bool WriteSettingNumber(SettingsStore& store, std::string_view key, std::int32_t value)
{
    return store.Write(key, std::to_string(value));
}

} // namespace tv
