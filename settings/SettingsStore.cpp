// The settings store on QSettings, reading and writing through the engine's INI parser.
#include "settings/SettingsStore.h"

#include "files/IniFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tv {
namespace {

// The text of a key or section name: UTF-8, or Latin-1 for a name that is not
// (a name of ours is always ASCII).
QString NameText(const std::string& bytes)
{
    return IsValidUtf8(bytes) ? QString::fromStdString(bytes)
                              : QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One parser for every front end: the engine's. Each value keeps its own
// bytes: a UTF-8 value becomes a QString, any other stays a QByteArray and is
// written back byte for byte, so one 8-bit line never changes the others.
bool ReadIni(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    for (const IniEntry& e : ParseIniText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        const QString key = e.section.empty() ? NameText(e.key) : NameText(e.section) + u'/' + NameText(e.key);
        if (IsValidUtf8(e.value))
            map.insert(key, QString::fromStdString(e.value));
        else
            map.insert(key, QByteArray(e.value.data(), static_cast<qsizetype>(e.value.size())));
    }
    return true;
}

std::string ValueBytes(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray b = value.toByteArray();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }
    return value.toString().toStdString();
}

bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map)
{
#ifdef Q_OS_WIN
    const std::string_view eol = "\r\n";
#else
    const std::string_view eol = "\n";
#endif
    std::vector<IniEntry> entries;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash >= 0 ? it.key().left(slash) : QString();
        const QString key = slash >= 0 ? it.key().mid(slash + 1) : it.key();
        entries.push_back({section.toStdString(), key.toStdString(), ValueBytes(it.value())});
    }
    const std::string text = IniText(entries, eol);
    return device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// Registered once per process; QSettings keeps the table of formats.
QSettings::Format TextIniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), ReadIni, WriteIni);
    return format;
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
    if (!IsValidIniKey(key))
        return std::nullopt;
    m_settings.sync(); // takes in what another store or process wrote
    const QString wanted = ToQString(key);
    m_settings.beginGroup(FindGroup());
    std::optional<std::string> result;
    for (const QString& k : m_settings.childKeys()) {
        if (k.compare(wanted, Qt::CaseInsensitive) == 0) {
            result = ValueBytes(m_settings.value(k));
            break;
        }
    }
    m_settings.endGroup();
    return result;
}

bool SettingsStore::Write(std::string_view key, std::string_view text)
{
    if (!IsValidIniKey(key))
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
