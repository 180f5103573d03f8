#pragma once

#include <memory>
#include <utility>

namespace ui {

// Puts a replacement in place of one seam's current instance for a scope (tests)
// and restores the previous instance afterwards. Seam is the interface, with
// static instance() and setInstance(); Replacement is usually its fake.
//
//   ui::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
//   messages->answer(QMessageBox::Yes);
template <class Seam, class Replacement> class ScopedSeam
{
public:
    template <class... Args> explicit ScopedSeam(Args&&... args)
    {
        auto replacement = std::make_unique<Replacement>(std::forward<Args>(args)...);
        m_replacement = replacement.get();
        m_previous = Seam::setInstance(std::move(replacement));
    }
    ~ScopedSeam() { Seam::setInstance(std::move(m_previous)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

    Replacement& operator*() const { return *m_replacement; }
    Replacement* operator->() const { return m_replacement; }

private:
    Replacement* m_replacement = nullptr;
    std::unique_ptr<Seam> m_previous;
};

} // namespace ui
