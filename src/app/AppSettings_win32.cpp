/*
 * Registry versions: the settings store rooted at HKEY_CURRENT_USER\<storeKeyPath>, and the
 * post-install check run on the product key opened there through the shared overload.
 */
#include "app/AppSettings.h"

#include "reg/MappedData.h"
#include "reg/win/RegDir.h"
#include "thread/Pooled.h"

namespace s::app {

s::map::IMappedData* AppSettings::openRegistryStore(s::lang::Localizer& localizer)
{
    return s::reg::MappedData::withRoot(
        s::reg::win::RegDir::make(s::reg::RootKey::CurrentUser, storeKeyPath(localizer)));
}

bool AppSettings::openPostInstallPage(bool hasParameters, s::lang::Localizer& localizer)
{
    // Returning here skips opening the product key when the command line has parameters.
    if (hasParameters)
        return false;
    s::thread::Pooled<s::reg::win::RegDir> productKey(
        s::reg::win::RegDir::make(s::reg::RootKey::CurrentUser, productKeyPath(localizer)));
    return openPostInstallPage(*productKey, hasParameters, localizer);
}

}  // namespace s::app
