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
    // The main window's standard preview when there is one, else a window of its own.
    static TFormPreview* PreviewPadrao(report::Report& relatorio);
    // A preview window for the report; returns once its pages are laid out.
    static TFormPreview* Show(report::Report& relatorio);
    // The same as a normal window shown modally.
    static TFormPreview* ShowModal(report::Report& relatorio);
};

} // namespace frame
