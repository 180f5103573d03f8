#pragma once

namespace report {
class Report;
}

namespace frame {

class TFormPreview;
class TFormPrincipal;

// The preview every report gets unless it names its own.
class TPreviewPadrao
{
public:
    // The main window whose child windows previews become (null: none).
    static void Registra(TFormPrincipal* principal);
    // The main window's standard preview (the same as Show).
    static TFormPreview* PreviewPadrao(report::Report& relatorio);
    // A preview window for the report, a child of the registered main window when
    // there is one; returns once its pages are laid out.
    static TFormPreview* Show(report::Report& relatorio);
    // The preview in a window of its own, shown modally; returns when it is closed.
    static void ShowModal(report::Report& relatorio);
};

} // namespace frame
