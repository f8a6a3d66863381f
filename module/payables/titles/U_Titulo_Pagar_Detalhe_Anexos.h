#pragma once
// The attachments of a payable title: the entry dialog of one row of the title detail's
// Q_TituloPagarAnexos ("Título Pagar Detalhe Anexos": the chosen file and its description; the
// file's content stored with the row's save), and the opening of a stored attachment with the
// program of its type.
#include "module/forms/C_DetailGrid5.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Params.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"

#include <string>

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe_Anexos : public forms::TF_DetailGrid5 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe_Anexos, forms::TF_DetailGrid5)
    // `linhas`: the source of the attachment rows the dialog's controls show (none: unbound).
    explicit TF_Titulo_Pagar_Detalhe_Anexos(platform::ui::Component* owner, platform::db::DataSource* linhas = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Anexos() override;

    platform::ui::TLabel* Label_Arquivo;
    platform::ui::TDBEdit* edtArquivo;
    platform::ui::TSpeedButton* B_Anexo;
    platform::ui::TOpenDialog* OpenDialog1;
    platform::ui::TLabel* Label_Descricao;
    platform::ui::TDBMemo* DBMemo1;

    // The full path of the file chosen since the dialog was shown; empty when none.
    std::string arquivoAnexado;

    void FormCreate(platform::ui::Component* Sender) override;
    void FormShow(platform::ui::Component* Sender) override;
    void B_NovoClick(platform::ui::Component* Sender) override;
    void B_AnexoClick(platform::ui::Component* Sender);

private:
    // The save's step after the row is applied, in its transaction: the chosen file's content
    // into the row (a file gone since it was chosen is said plainly and nothing is stored).
    void gravaArquivo();
};

extern TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos;

// Reads the attachment `id` with `sql` (its NOME_ARQUIVO and ARQUIVO, the key bound as :ID),
// writes it under its safe name into a private temporary folder and opens it with the program of
// its type. A name with nothing safe left opens nothing; a type off the list and a failure to
// write or open are told with a message.
void AbreArquivoAnexo(const std::string& sql, const platform::db::Variant& id);

// The attachment statements of a payable title and of an entry invoice (key :ID).
extern const char* const kArquivoAnexoTitulo;
extern const char* const kArquivoAnexoNota;

} // namespace zepta::payables
