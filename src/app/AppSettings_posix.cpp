/*
 * Builds without a registry: no registry store and never a post-install page.
 */
#include "app/AppSettings.h"

namespace s::app {

s::map::IMappedData* AppSettings::openRegistryStore(s::lang::Localizer&) { return nullptr; }

bool AppSettings::openPostInstallPage(bool, s::lang::Localizer&) { return false; }

}  // namespace s::app
