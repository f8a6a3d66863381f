#pragma once
// What the title detail shows of an entry invoice, read only: the attachments of the invoice and
// of its titles (TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada, a file opened from its "Arquivo"
// link), and the titles its due dates were split into (TF_Titulo_Pagar_Vencimentos_Notas_Entrada).
#include "module/forms/C_Form.h"
#include "module/forms/C_Form5.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public forms::TF_Single_Form {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada, forms::TF_Single_Form)
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(platform::ui::Component* owner);

    platform::ui::TDBGrid* DBGrid1;
    platform::db::Query Q_NotaEntradaAnexos;
    platform::db::DataSource DS_NotaEntradaAnexos;

    // Opens the attachments of the invoice; whether it has any.
    bool AbreAnexos(const platform::db::Variant& sequencialNotaEntrada);
    void DBGrid1CellClick(platform::ui::TColumn& Column);
};

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public forms::TF_Single_Form5 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Vencimentos_Notas_Entrada, forms::TF_Single_Form5)
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(platform::ui::Component* owner);
    ~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() override;

    platform::ui::TDBGrid* DBGrid1;
    platform::db::Query Q_VencimentosNotaEntrada;
    platform::db::DataSource DS_VencimentosNotaEntrada;
    int pb_Sequencial_Nota_Entrada = 0;

    void FormShow(platform::ui::Component* Sender) override;
};

extern TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada;

} // namespace zepta::payables
