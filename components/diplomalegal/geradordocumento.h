#pragma once

namespace diplomalegal {

// Lets the instrument window's print menu generate documents from templates
// (until then its document item stays off). Called once at start.
void InstalaGeradorDocumento();

} // namespace diplomalegal
