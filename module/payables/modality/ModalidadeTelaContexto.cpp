/*
 * Finds the bank tab that is showing, and turns a list of form-of-payment writes into field
 * changes on the current modality row, which must already be in edit or insert or nothing is
 * written.
 */
#include "module/payables/modality/ModalidadeTelaContexto.h"

#include "module/common/U_FuncoesBanco.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Text.h"

namespace zepta::payables {

namespace db = platform::db;
namespace sys = platform::sys;

AbaControles* ContextoTelaModalidade::AbaVisivel() const
{
    for (AbaControles& a : Abas)
        if (a.Aba->TabVisible())
            return &a;
    return nullptr;
}

void ContextoTelaModalidade::AplicaEscritas(const std::vector<EscritaForma>& escritas) const
{
    db::Query& q = Linhas;
    if (q.State() != db::DataSetState::Edit && q.State() != db::DataSetState::Insert)
        return;
    db::Query& titulo = Titulo();
    for (const EscritaForma& w : escritas) {
        db::Field& f = q.FieldByName(w.Coluna);
        const bool vazio = sys::trim(f.AsString()).empty();
        // Text of spaces alone counts as empty. A filled column is kept from supplier values and
        // only-if-empty writes, while the other writes replace it; a null found for the supplier
        // clears the column.
        if ((w.DoFornecedor || w.SoSeVazio) && !vazio)
            continue;
        if (w.DoFornecedor) {
            const db::Variant v = BuscaCampo("ZEPTA_MAT.FORNECEDOR", w.DoFornecedor, "CODIGO_FORNECEDOR",
                                             titulo.FieldByName("CODIGO_FORNECEDOR").Value());
            if (v.isNull())
                f.Clear();
            else
                f.SetValue(v);
        } else if (w.Valor)
            f.SetAsString(*w.Valor);
        else if (!f.IsNull())
            f.Clear();
    }
}

} // namespace zepta::payables
