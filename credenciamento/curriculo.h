#pragma once

#include <QUrl>

namespace credenciamento {

// The researcher-CV search page that "Currículo LATTES" opens: a fixed https
// address of the settings ([Curriculo] url); empty leaves the button off.
void DefineUrlCurriculo(const QUrl& url);
QUrl UrlCurriculo();

} // namespace credenciamento
