#pragma once
// The one way a screen shows a modal dialog of its own: created owned by the calling screen,
// used, and freed in every outcome (also when the dialog or the caller throws). While it lives,
// the dialog's global form variable, when one is given, points at it, and it is cleared after.
//
//     const auto [conectou, usuario] = MostraDialogo<TF_LoginOrdemCompra>(
//         this, [](TF_LoginOrdemCompra& d) { return std::pair{d.conectou, d.current_user}; });
//     ComDialogo<TF_PesquisaGlobal5>(this, [&](TF_PesquisaGlobal5& d) { return d.Open(...); });
#include "platform/ui/Form.h"

#include <tuple>
#include <utility>

namespace zepta {

// A dialog of class T (a form, or a component dialog such as the print dialog) made owned by
// `dono` and freed when this goes out of scope.
template <class T> class DialogoTemporario {
public:
    // `argumentos`: what the dialog's constructor takes after its owner. The global points at the
    // dialog before its create step runs, as the application's CreateForm does it.
    template <class... A>
    explicit DialogoTemporario(platform::ui::Component* dono, T** global = nullptr, A&&... argumentos)
        : dialogo_(new T(dono, std::forward<A>(argumentos)...))
        , global_(global)
    {
        if (global_)
            *global_ = dialogo_;
        // A form runs its create step; a component dialog (print, open file) has none.
        if constexpr (requires { dialogo_->AfterConstruction(); })
            dialogo_->AfterConstruction();
    }
    // Takes a form made elsewhere (a registered screen's factory): freed in every outcome as well.
    static DialogoTemporario Adota(T* dialogo) { return DialogoTemporario(dialogo); }
    ~DialogoTemporario()
    {
        if (global_ && *global_ == dialogo_)
            *global_ = nullptr;
        dialogo_->Free();
    }
    DialogoTemporario(const DialogoTemporario&) = delete;
    DialogoTemporario& operator=(const DialogoTemporario&) = delete;
    T& operator*() const { return *dialogo_; }
    T* operator->() const { return dialogo_; }

private:
    explicit DialogoTemporario(T* adotado)
        : dialogo_(adotado)
        , global_(nullptr)
    {
    }
    T* dialogo_;
    T** global_;
};

// Makes the dialog, hands it to `usa` (which prepares it, shows it, ShowModal or the dialog's own
// Execute, and reads it), frees it, and returns what `usa` returned.
template <class T, class Usa> auto ComDialogo(platform::ui::Component* dono, Usa&& usa)
{
    DialogoTemporario<T> d(dono);
    return std::forward<Usa>(usa)(*d);
}
// The same with the dialog's global variable pointing at it meanwhile.
template <class T, class Usa> auto ComDialogo(T*& global, platform::ui::Component* dono, Usa&& usa)
{
    DialogoTemporario<T> d(dono, &global);
    return std::forward<Usa>(usa)(*d);
}

// The same for a dialog whose constructor takes more than its owner: those arguments, as a tuple
// (`std::forward_as_tuple(*this)`), after the owner.
template <class T, class... A, class Usa>
auto ComDialogo(platform::ui::Component* dono, std::tuple<A...> argumentos, Usa&& usa)
{
    return std::apply(
        [&](auto&&... a) {
            DialogoTemporario<T> d(dono, nullptr, std::forward<decltype(a)>(a)...);
            return std::forward<Usa>(usa)(*d);
        },
        std::move(argumentos));
}

// The same with the dialog's global variable pointing at it meanwhile.
template <class T, class... A, class Usa>
auto ComDialogo(T*& global, platform::ui::Component* dono, std::tuple<A...> argumentos, Usa&& usa)
{
    return std::apply(
        [&](auto&&... a) {
            DialogoTemporario<T> d(dono, &global, std::forward<decltype(a)>(a)...);
            return std::forward<Usa>(usa)(*d);
        },
        std::move(argumentos));
}

// Shows the dialog modally and returns what `le` reads from it once it is closed.
template <class T, class Le> auto MostraDialogo(platform::ui::Component* dono, Le&& le)
{
    return ComDialogo<T>(dono, [&](T& d) {
        d.ShowModal();
        return std::forward<Le>(le)(d);
    });
}

} // namespace zepta
