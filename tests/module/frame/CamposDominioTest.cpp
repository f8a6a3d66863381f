// Every editable field of every registered form holds only its kind: a letter typed into a number,
// an impossible date into a date, and a value outside a field's domain (an unknown code, a letter
// in an account, a weight at or below zero) are refused naming the field by its caption, and the
// row keeps the value it had.
#include "module/frame/Formularios.h"
#include "module/frame/U_Library.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldValueError.h"
#include "platform/ui/data/DBControls.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;

class CamposDominio : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        carregaDemoCalendario();
        zepta::frame::RegistraFormularios();
        for (ui::MsgDlgType t : {ui::MsgDlgType::Warning, ui::MsgDlgType::Error, ui::MsgDlgType::Information,
                                 ui::MsgDlgType::Confirmation})
            driver.AllowUnscripted(t);
    }
};

void Editaveis(ui::Component& c, std::vector<ui::TCustomEdit*>& out)
{
    for (ui::Component* filho : c.ComponentList()) {
        if (auto* e = dynamic_cast<ui::TCustomEdit*>(filho); e && dynamic_cast<ui::DataBound*>(filho))
            out.push_back(e);
        Editaveis(*filho, out);
    }
}

// The texts a field cannot hold, by its kind: a letter in a number, an impossible date in a date;
// a field with a domain takes neither a letter nor, when it is a number, an unknown code or a value
// below zero.
std::vector<std::string> Impossiveis(const db::Field& f)
{
    if (db::isDateType(f.DataType()))
        return {"32/01/2027"};
    if (db::isNumericType(f.DataType()))
        return f.Domain() ? std::vector<std::string> {"x", "-987654"} : std::vector<std::string> {"x"};
    if (f.Domain())
        return {"x"};
    return {};
}

// Types each impossible text into each editable field (or the texts given for one) and lets the
// edit hand it to its field; returns the refusals.
std::vector<std::string> Varre(ui::TForm& form, const std::string& nome, const std::string& so = {},
                               const std::vector<std::string>& textos = {})
{
    std::vector<std::string> recusas;
    std::vector<ui::TCustomEdit*> edits;
    Editaveis(form, edits);
    for (ui::TCustomEdit* e : edits) {
        auto& ligado = dynamic_cast<ui::DataBound&>(*e);
        db::Field* f = ligado.Field();
        if (!f || e->ReadOnly() || !ligado.Link().CanModify() || (!so.empty() && e->Name() != so))
            continue;
        for (const std::string& texto : so.empty() ? Impossiveis(*f) : textos) {
            SCOPED_TRACE(nome + "." + e->Name() + " (" + f->FieldName() + ") <- " + texto);
            db::DataSet& ds = f->GetDataSet();
            const bool navegando = ds.State() == db::DataSetState::Browse;
            // the edit a person's first key begins (a new row's defaults included)
            if (!ligado.Link().Edit())
                continue;
            const db::Variant antes = f->Value();
            std::string recusa;
            try {
                e->UserSetText(texto);
                ligado.Link().UpdateRecord();
            } catch (const ui::FieldValueError& x) {
                recusa = x.what();
            } catch (const platform::sys::ConvertError& x) {
                recusa = x.what();
            }
            const std::string nomeCampo = e->RefusalCaption();
            EXPECT_FALSE(nomeCampo.empty()) << "the field has a caption to be named by";
            EXPECT_NE(recusa.find("(campo \"" + nomeCampo + "\")"), std::string::npos) << "refusal: " << recusa;
            recusas.push_back(recusa);
            ligado.Link().Reset();
            EXPECT_EQ(f->Value(), antes) << "the row keeps its value";
            if (navegando && ds.State() != db::DataSetState::Browse)
                ds.Cancel();
        }
    }
    return recusas;
}

TEST_F(CamposDominio, CadaCampoEditavelDeCadaTelaRecusaOQueNaoCabeNomeandoSe)
{
    const auto& registrados = zepta::frame::FormulariosRegistrados();
    ASSERT_FALSE(registrados.empty());
    for (const auto& registrado : registrados) {
        SCOPED_TRACE(registrado.nome);
        ui::Component dono(nullptr);
        ui::TForm* form = registrado.fabrica(&dono);
        ASSERT_NE(form, nullptr);
        Varre(*form, registrado.nome);
        form->Free();
    }
}

// The values seen taken on the demo: a currency that names no row (the order would leave the
// workspace's list), letters in a payee's agency and account, an account the bank has not.
TEST_F(CamposDominio, CodigosDesconhecidosELetrasEmNumerosSaoRecusados)
{
    const struct {
        const char *form, *edit, *texto, *recusa;
    } casos[] = {
        {"TF_OrdemCompraDetalhe", "DBEdit4", "99", "Código não cadastrado: 99 (campo \"Moeda\")"},
        {"TF_Titulo_Pagar_Detalhe_Modalidade", "dbAgFornTabCreditoCCBB", "34x6",
         "Informe somente números: 34x6 (campo \"Agência\")"},
        {"TF_Titulo_Pagar_Detalhe_Modalidade", "dbCcFornTabCreditoCCBB", "10x030",
         "Informe somente números: 10x030 (campo \"Conta\")"},
        {"TF_BancoDetalhe", "DBEdit4", "1x", "Código não cadastrado: 1x (campo \"Conta Corrente Default\")"},
    };
    zepta::frame::RegistraFormularios();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.form) + "." + c.edit);
        for (const auto& registrado : zepta::frame::FormulariosRegistrados())
            if (registrado.nome == c.form) {
                ui::Component dono(nullptr);
                ui::TForm* form = registrado.fabrica(&dono);
                const std::vector<std::string> recusas = Varre(*form, c.form, c.edit, {c.texto});
                ASSERT_FALSE(recusas.empty());
                EXPECT_EQ(recusas.front(), c.recusa); // the first edit of that name (a page may hold another)
                form->Free();
            }
    }
}

} // namespace
