#pragma once

#include <QDir>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QImage;
class QWidget;

namespace docs {

// Writes the pictures of the manual into a folder and keeps the account of
// what was written and what went wrong.
class Fotografo
{
public:
    explicit Fotografo(QDir pasta) : m_pasta(std::move(pasta)) {}

    // Pictures the part of the widget given (all of it by default).
    void salva(QWidget& w, const char* nome,
               const QRect& parte = QRect(QPoint(0, 0), QSize(-1, -1)));
    // Writes a picture made otherwise (a page of a PDF file as a reader draws it).
    void salva(const QImage& imagem, const char* nome);
    void falha(const QString& texto);
    // True when every picture was written and nothing went wrong.
    bool completo();

    // Sees each window just after its picture is taken, as the picture shows it.
    std::function<void(QWidget& janela, const QString& nome)> aoFotografar;
    // Opens each window of a menu action by running `abre` (the action) with
    // whatever it likes around it; the main window given. Without it the
    // action just runs.
    std::function<void(QWidget& principal, const std::function<void()>& abre)> aoAbrir;
    // Runs after the administrator's last picture, the session still open:
    // `abre` opens a menu action's window as for a picture, then closes it,
    // and answers whether it opened.
    std::function<void(const std::function<bool(const char* acao)>& abre)> aoConcluir;

private:
    QDir m_pasta;
    QStringList m_feitas;
    bool m_falhas = false;
};

// Opens every window of the manual on new demonstration databases, each in the
// state the manual describes, and pictures it.
bool fotografa(const QString& senha, Fotografo& fotos);

// Lets every pending layout and deletion run, however busy the machine: the
// layouts post more work as they settle, and a timed wait alone can end
// before a loaded machine reaches it.
void assenta();

// A password of the program's own that lives only as long as it runs; its
// length is fixed, since the login picture shows one mark per character.
QString senhaDeUmaVez();

} // namespace docs
