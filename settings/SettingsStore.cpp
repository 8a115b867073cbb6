// The settings store on the engine's INI reader and writer.
#include "settings/SettingsStore.h"

#include "core/AsciiCase.h"
#include "files/SettingsLocation.h"
#include "settings/LockHolder.h"

#include <algorithm>

namespace tv {

namespace {

// What a window can afford to wait at a change; at exit, each try between
// two looks at the lock's holder.
constexpr std::chrono::milliseconds WritePatience{200};
constexpr std::chrono::milliseconds ExitTry{50};

} // namespace

SettingsStore::SettingsStore() : SettingsStore(UserSettingsFilePath()) {}

// The file is read here already, before a listener can be set, so trouble met in this first read
// waits in m_untold until SetTroubleListener.
SettingsStore::SettingsStore(const std::string& iniPath) : m_path(iniPath)
{
    Refresh();
}

SettingsStore::~SettingsStore()
{
    // Without a listener, trouble met by the last tries is only noted in m_untold and calls
    // nothing outside the store.
    m_listener = nullptr;
    FinishWriting();
}

// Repeats Flush until nothing is pending. A failure other than a held lock clears m_lockBusy and
// ends the loop at once, since waiting helps only against Busy.
void SettingsStore::FinishWriting()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastWork = start;
    LockHolderWatch holder(m_path + ".lock");
    std::optional<FileStamp> seen = StampOf(PathFromUtf8(m_path));
    // A peer starved of the processor under load may hold the lock for
    // seconds without a change to the file: what counts is that it works.
    while (!Flush(ExitTry) && m_lockBusy) {
        const Clock::time_point now = Clock::now();
        const std::optional<FileStamp> stamp = StampOf(PathFromUtf8(m_path));
        // A changed stamp skips Look, so the watch keeps its older processor time to compare with.
        // On Linux the first Look that finds a holder says Working, because m_pid starts at -1;
        // the idle time counts from there.
        if (stamp != seen || holder.Look() == LockHolderWatch::Activity::Working)
            lastWork = now;
        seen = stamp;
        // With the default limits, a holder last seen at work after 3 s is given up at about 4 s,
        // and one that keeps working at about 10 s.
        if (now - lastWork >= m_exitIdle || now - start >= m_exitMost)
            return;
    }
}

void SettingsStore::Refresh()
{
    const std::optional<FileStamp> stamp = StampOf(PathFromUtf8(m_path));
    // m_read is needed beside the stamp: m_stamp starts empty and would equal an empty stamp
    // before anything was read.
    if (m_read && stamp == m_stamp)
        return;
    IniFileContent content = ReadIniFile(m_path);
    m_entries = std::move(content.entries);
    // The stamp comes from the read itself, not from the look above, so that it belongs to the
    // entries just taken.
    m_stamp = content.stamp;
    m_read = true;
    if (content.status == IniFileContent::Status::TooLarge)
        Report(SettingsTrouble::TooLarge);
}

std::optional<std::string> SettingsStore::Value(std::string_view key)
{
    if (!IsValidIniKey(key))
        return std::nullopt;
    // Values kept back win over the file's, so a caller reads what it last wrote even while the
    // lock is held.
    for (const IniChange& kept : m_pending)
        if (EqualNoCase(kept.key, key))
            return kept.value;
    Refresh();
    return FindIniValue(m_entries, SettingsSection, key);
}

bool SettingsStore::Write(std::string_view key, std::string_view text)
{
    if (!IsValidIniKey(key))
        return false;
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    // Keeps at most one pending change per key, whatever its case, so the first match in Value is
    // the latest text.
    std::erase_if(m_pending, [&](const IniChange& c) { return EqualNoCase(c.key, key); });
    m_pending.push_back({std::string(key), std::string(line)});
    // While the lock is known to be held, one try: a drag across a scroll bar
    // writes at every step and must not wait at each.
    return Flush(m_lockBusy ? std::chrono::milliseconds(0) : WritePatience);
}

bool SettingsStore::WritePending()
{
    return Flush(std::chrono::milliseconds(0));
}

bool SettingsStore::Flush(std::chrono::milliseconds patience)
{
    if (m_pending.empty())
        return true;
    IniWriteResult result = WriteIniFileValues(m_path, SettingsSection, m_pending, patience);
    // Set at every try that has something to write: it decides how long the next Write waits and
    // whether FinishWriting goes on.
    m_lockBusy = result.outcome == IniWriteOutcome::Busy;
    switch (result.outcome) {
    case IniWriteOutcome::Written:
        // The file as written, with what others wrote before: nothing to read again.
        m_pending.clear();
        m_entries = std::move(result.entries);
        m_stamp = result.stamp;
        m_read = true;
        return true;
    case IniWriteOutcome::Busy:
        Report(SettingsTrouble::Busy);
        return false;
    case IniWriteOutcome::TooLarge:
        Report(SettingsTrouble::TooLarge);
        return false;
    case IniWriteOutcome::Failed:
        Report(SettingsTrouble::CannotWrite);
        return false;
    }
    return false;
}

void SettingsStore::Report(SettingsTrouble trouble)
{
    if (std::find(m_met.begin(), m_met.end(), trouble) != m_met.end())
        return;
    // Noted before the listener is called, so a listener that meets the same trouble again through
    // the store is not called a second time.
    m_met.push_back(trouble);
    if (m_listener)
        m_listener(trouble);
    else
        m_untold.push_back(trouble);
}

void SettingsStore::SetTroubleListener(std::function<void(SettingsTrouble)> listener)
{
    m_listener = std::move(listener);
    if (!m_listener)
        return;
    // The list is moved out first, so that trouble reported during the calls cannot change the
    // vector being walked.
    const std::vector<SettingsTrouble> untold = std::move(m_untold);
    m_untold.clear();
    for (const SettingsTrouble trouble : untold)
        m_listener(trouble);
}

std::string ReadSettingText(SettingsStore& store, std::string_view key, std::string_view defaultText,
                            std::size_t capacity)
{
    if (capacity == 0)
        return {};
    std::optional<std::string> value = store.Value(key);
    std::string text = value ? std::move(*value) : std::string(defaultText);
    // With capacity 4, the bytes 61 62 C3 A9 are one too many: cut starts at 3, on the
    // continuation byte A9, steps back to C3 at 2, and leaves 61 62.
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
    // The default takes the same way as a stored value, through text and the cut to
    // NumberTextCapacity, unlike in ReadSettingNumber.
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
