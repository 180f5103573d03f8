#pragma once

#include <memory>
#include <utility>

namespace util {

// The process-wide instance of one seam: Default is made on first use, and a
// replacement (or nullptr, which brings Default back) is swapped in by tests.
template <class Seam, class Default> class SeamSlot
{
public:
    static Seam& get()
    {
        if (!slot())
            slot() = std::make_unique<Default>();
        return *slot();
    }
    static std::unique_ptr<Seam> replace(std::unique_ptr<Seam> seam)
    {
        return std::exchange(slot(), std::move(seam));
    }

private:
    static std::unique_ptr<Seam>& slot()
    {
        static std::unique_ptr<Seam> instance;
        return instance;
    }
};

// Puts a replacement in place of one seam's current instance for a scope (tests)
// and restores the previous instance afterwards. Seam is the interface, with
// static instance() and setInstance() returning the previous instance;
// Replacement is usually a fake of tests/support.
//
//   util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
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

} // namespace util
