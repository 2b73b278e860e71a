/*
 * GetOr turns a missing value into the fallback. The memory store keeps values in a map keyed by
 * the (app, section, key) triple, and AppSettings picks the installed store or a static memory
 * one.
 */
#include "shell/settings_store.h"

namespace dv {

std::string SettingsStore::GetOr(std::string_view app, std::string_view section,
                                 std::string_view key, std::string_view fallback) const {
    std::optional<std::string> value = Get(app, section, key);
    return value ? std::move(*value) : std::string(fallback);
}

std::optional<std::string> MemorySettingsStore::Get(std::string_view app, std::string_view section,
                                                    std::string_view key) const {
    // Keys match only on all three strings exactly, so the empty section is a key of its own.
    const auto it = values_.find(Key(app, section, key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::Save(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view value) {
    values_[Key(app, section, key)] = std::string(value);
}

SettingsStore& AppSettings() {
    // Built on the first call and kept until the program ends. The installed store is looked up on
    // every call, so an install made later takes over.
    static MemorySettingsStore own;
    SettingsStore* installed = Installed<SettingsStore>();
    return installed != nullptr ? *installed : own;
}

}  // namespace dv
