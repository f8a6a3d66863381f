#include "module/frame/U_Library.h"

#include "module/base/U_Datamodule_Library.h"
#include "module/common/U_Dialogo.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal2.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/forms/U_PesquisaGlobal5Report.h"
#include "module/frame/Formularios.h"
#include "module/frame/U_Erro.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace zepta::frame {

namespace ui = platform::ui;
using base::DataModule_Library;
using base::TDataModule_Library;

namespace {

CriacaoOrdemCompra& criacaoOrdemCompra()
{
    static CriacaoOrdemCompra c;
    return c;
}

// The purchase-order screens shown modelessly, in the order they opened: LibExit frees each one
// that still exists.
std::vector<ui::TForm*>& telasNaoModais()
{
    static std::vector<ui::TForm*> telas;
    return telas;
}

// Clears the module variable, then frees what it held: code that runs while the object is
// being freed sees the variable empty.
template <class T> void liberaGlobal(T*& variavel)
{
    T* objeto = variavel;
    variavel = nullptr;
    if (objeto != nullptr)
        objeto->Free();
}

bool formularioExiste(const ui::TForm* f)
{
    const auto& forms = ui::Application().Forms();
    return f != nullptr && std::find(forms.begin(), forms.end(), f) != forms.end();
}

std::string removeTodos(std::string texto, const std::string& de)
{
    for (auto p = texto.find(de); p != std::string::npos; p = texto.find(de, p))
        texto.erase(p, de.size());
    return texto;
}

double dataHoraServidor()
{
    auto c = DataModule_Library->Database1.session().prepare("SELECT SYSDATE FROM DUAL");
    c->step();
    return c->value(0).asDate();
}

} // namespace

void DefineCriacaoOrdemCompra(CriacaoOrdemCompra criacao) { criacaoOrdemCompra() = std::move(criacao); }

void RegistraBiblioteca()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    DefineCriacaoOrdemCompra(purchase_orders::CriaOrdemCompra);
    RegistraFormularios();
}

void CarregaBiblioteca()
{
    if (DataModule_Library != nullptr)
        return;
    auto& app = ui::Application();
    // The global dialogs, each owned by the application object, in this order, as their units
    // come: F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report,
    // F_Erro.
    app.CreateForm(forms::F_PesquisaGlobal);
    app.CreateForm(forms::F_PesquisaGlobal2);
    app.CreateForm(forms::F_PesquisaGlobal5);
    // It stays with the application object past LibExit: a second load keeps the one it has.
    if (forms::F_PesquisaGlobal5Report == nullptr)
        app.CreateForm(forms::F_PesquisaGlobal5Report);
    app.CreateForm(F_Erro);
    DataModule_Library = new TDataModule_Library(&app);
    app.Formats().shortDateFormat = "dd/mm/yyyy";
}

int IdiomaDoParametro(const std::string& valor)
{
    int v = 0;
    const auto [fim, erro] = std::from_chars(valor.data(), valor.data() + valor.size(), v);
    if (valor.empty() || erro != std::errc() || fim != valor.data() + valor.size() || v < 1 || v > 3)
        return 1;
    return v;
}

std::string LeParametrosSessaoBDE()
{
    auto& sessao = DataModule_Library->Database1.session();
    auto q = sessao.prepare("select * from zepta.zepta_session where name like '*BDE*%' order by n_value");
    int colNome = -1, colValor = -1;
    for (int i = 0; i < q->columnCount(); ++i) {
        if (q->columnName(i) == "NAME")
            colNome = i;
        if (q->columnName(i) == "C_VALUE")
            colValor = i;
    }
    if (colNome < 0 || colValor < 0)
        throw std::runtime_error("zepta.zepta_session has no name and c_value columns");
    std::string texto;
    while (q->step())
        texto += removeTodos(q->value(colNome).asText(), "*BDE*") + "=" + q->value(colValor).asText() + "\n";
    auto d = sessao.prepare("delete zepta.zepta_session where name like '*BDE*%'");
    d->step();
    return texto;
}

void DBSync(platform::db::Connection* handle)
{
    // The error dialog handles what goes wrong from the library's load step on.
    ui::Application().OnException = [](ui::Component* Sender, std::exception_ptr E) {
        if (F_Erro != nullptr)
            F_Erro->Translate(Sender, E);
    };
    CarregaBiblioteca();
    auto& db = DataModule_Library->Database1;
    db.CloseDataSets();
    db.Close();
    db.SetHandle(handle);
    const std::string parametros = LeParametrosSessaoBDE();
    db.SetHandle(nullptr);
    db.Params().SetText(parametros);
    db.SetHandle(handle);
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(IdiomaDoParametro(db.Params().Values("LANGUAGE")));
}

bool RelogiosCompativeis(double servidor, double local)
{
    return !(servidor - 0.125 > local || servidor + 0.125 < local);
}

void AbreFormularioOrdemCompra(ui::TForm* screen, bool Modal)
{
    if (!Modal) {
        telasNaoModais().push_back(screen);
        screen->ShowForm();
        return;
    }
    const auto libera = DialogoTemporario<ui::TForm>::Adota(screen);
    const double servidor = dataHoraServidor();
    const double local = platform::sys::Clock::now();
    if (!RelogiosCompativeis(servidor, local)) {
        ui::MessageDlg("Data/hora do servidor é muito diferente do computador local.", ui::MsgDlgType::Warning,
                       ui::mbOK);
        return;
    }
    screen->ShowModal();
}

void Ex_F_OrdemCompra(bool Modal)
{
    CarregaBiblioteca();
    if (!criacaoOrdemCompra())
        return;
    ui::TForm* tela = criacaoOrdemCompra()();
    if (tela != nullptr)
        AbreFormularioOrdemCompra(tela, Modal);
}

void LibExit()
{
    // Modeless screens go before the data module whose connection their datasets use.
    std::vector<ui::TForm*> telas;
    telas.swap(telasNaoModais());
    for (auto it = telas.rbegin(); it != telas.rend(); ++it)
        if (formularioExiste(*it))
            (*it)->Free();
    // Then, in this order as their units come: F_PesquisaGlobal, F_PesquisaGlobal2,
    // F_PesquisaGlobal5, F_Erro; each with liberaGlobal. F_PesquisaGlobal5Report stays with the
    // application object.
    liberaGlobal(forms::F_PesquisaGlobal);
    liberaGlobal(forms::F_PesquisaGlobal2);
    liberaGlobal(forms::F_PesquisaGlobal5);
    ui::Application().OnException = nullptr;
    liberaGlobal(F_Erro);
    liberaGlobal(DataModule_Library);
}

} // namespace zepta::frame
