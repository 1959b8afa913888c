/*
 * Builds the registry paths from the language pack's registry name, opens the XML file store, and
 * runs the start-up work on a settings store: identification values first, then the saved language
 * selected and written back when it changed. The post-install page reads a DWORD flag from the
 * product key, clears it, and only then opens the product page. Every function is static and keeps
 * no state, so the store and the localizer are passed in on each call.
 */
#include "app/AppSettings.h"

#include <vector>

#include "file/win/PathWin.h"
#include "lang/LangPack.h"
#include "lang/Localizer.h"
#include "map/IMappedData.h"
#include "platform/WebPage.h"
#include "reg/IRegDir.h"
#include "xml/MappedData.h"

namespace s::app {

std::u16string AppSettings::registryName(s::lang::Localizer& localizer)
{
    const std::u16string name = localizer.text(s::lang::Localizer::kTextIdRegistryName);
    // An empty text gives the default name, so the product key becomes "Software\Vosk\Vosk
    // Pellory" rather than one ending in a bare backslash.
    return name.empty() ? std::u16string(kDefaultRegistryName) : name;
}

std::u16string AppSettings::productKeyPath(s::lang::Localizer& localizer)
{
    return u"Software\\Vosk\\" + registryName(localizer);
}

std::u16string AppSettings::storeKeyPath(s::lang::Localizer& localizer)
{
    return productKeyPath(localizer) + u"\\SaveData";
}

s::map::IMappedData* AppSettings::openFileStore(std::u16string_view executableFolder)
{
    std::u16string path(executableFolder);
    // A separator is added only when the folder does not already end in one; an empty folder gives
    // the relative path savedata, separator, SaveData.xml.
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
        path += s::file::win::PathWin::kSeparator;
    path += u"savedata";
    path += s::file::win::PathWin::kSeparator;
    path += u"SaveData.xml";
    return s::xml::MappedData::openFile(path);
}

std::u16string AppSettings::savedLanguage(s::map::IMappedData& store, s::lang::Localizer& localizer)
{
    const s::lang::LangPack* current = localizer.currentLanguage();
    // With no language selected, the fallback is an empty string.
    const char16_t* fallback = current ? current->engName().text() : u"";
    return store.getString(kKeyLanguage, u"", fallback);
}

bool AppSettings::setSavedLanguage(s::map::IMappedData& store, std::u16string_view name)
{
    return store.setString(kKeyLanguage, u"", name);
}

void AppSettings::writeIdentification(s::map::IMappedData& store, s::lang::Localizer& localizer,
                                      std::u16string_view keyPrefix)
{
    const std::u16string prefix(keyPrefix);
    store.setString(prefix + kKeySoftwareId, u"", registryName(localizer));
    store.setString(prefix + kKeyVersion, u"", localizer.text(kTextVersion));
}

void AppSettings::chooseLanguage(s::map::IMappedData& store, s::lang::Localizer& localizer)
{
    // Nothing stored yet counts as a difference, so that a first start
    // leaves the chosen language in the store.
    const char16_t* stored = store.getString(kKeyLanguage, u"", nullptr);
    // When nothing is stored, savedLanguage answers with its fallback, the current language's
    // English name.
    const std::u16string saved = stored ? std::u16string(stored) : savedLanguage(store, localizer);
    localizer.selectLanguage(saved);
    const s::lang::LangPack* current = localizer.currentLanguage();
    // Writes when nothing was stored, or when the pack selected a name other than the saved one: a
    // saved name the pack lacks is replaced by the selected language's name.
    if (current && (!stored || current->engName().view() != saved))
        setSavedLanguage(store, current->engName().view());
}

void AppSettings::startUp(s::map::IMappedData& store, s::lang::Localizer& localizer)
{
    // Auto-save stays off for the writes of the batch and is set on at the end whatever it was
    // before.
    store.setAutoSave(false);
    writeIdentification(store, localizer, u"");
    chooseLanguage(store, localizer);
    store.setAutoSave(true);
}

bool AppSettings::openPostInstallPage(s::reg::IRegDir& productKey, bool hasParameters, s::lang::Localizer& localizer)
{
    if (hasParameters)
        return false;
    s::reg::ValueType type = s::reg::ValueType::None;
    std::vector<uint8_t> data;
    // Anything other than a 4-byte DWORD counts as no flag, and no page is opened.
    if (!productKey.readValue(kValueSilent, &type, &data) || type != s::reg::ValueType::Dword || data.size() != 4)
        return false;
    // A zero flag means there is no page to show.
    if (data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0)
        return false;
    // The flag goes first: a page that keeps opening at every start would be
    // worse than one that never opened.
    const uint8_t zero[4] = {0, 0, 0, 0};
    // When the flag cannot be cleared, the page is not opened either.
    if (!productKey.writeValue(kValueSilent, s::reg::ValueType::Dword, zero, sizeof zero))
        return false;
    return s::platform::openWebPage(localizer.text(kTextProductPage));
}

}  // namespace s::app
