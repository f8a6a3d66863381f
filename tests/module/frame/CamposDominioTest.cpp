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

// Types each impossible text into each editable field and lets the edit hand it to its field.
void Varre(ui::TForm& form, const std::string& nome)
{
    std::vector<ui::TCustomEdit*> edits;
    Editaveis(form, edits);
    for (ui::TCustomEdit* e : edits) {
        auto& ligado = dynamic_cast<ui::DataBound&>(*e);
        db::Field* f = ligado.Field();
        if (!f || e->ReadOnly() || !ligado.Link().CanModify())
            continue;
        for (const std::string& texto : Impossiveis(*f)) {
            SCOPED_TRACE(nome + "." + e->Name() + " (" + f->FieldName() + ") <- " + texto);
            db::DataSet& ds = f->GetDataSet();
            const bool navegando = ds.State() == db::DataSetState::Browse;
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
            ligado.Link().Reset();
            EXPECT_EQ(f->Value(), antes) << "the row keeps its value";
            if (navegando && ds.State() != db::DataSetState::Browse)
                ds.Cancel();
        }
    }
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

} // namespace
