#pragma once
// The lines of an invoice (table D0000003), each with its registrations: a line as a value, and the
// store that reads and writes an invoice's lines.
#include "data/base.h"
#include "records/avance.h"
#include "records/empadronamientos.h"

#include <optional>
#include <vector>

namespace records
{

struct ItemFactura {
    int factura = 0;
    int item = 0; // the line number
    int mercaderia = 0;
    double cantidad = 0; // stored cut to 3 decimals
    double valor = 0;    // the line's total value, column unitario, stored cut to 2 decimals
    double unitario = 0; // value per unit, not stored
    int ano_manif = 0;
    int estado = 0;
    int ad_carga = 0;
    int doc_carga = 0;
    int regim_carga = 0;
    int origen = 0;
    int acuerdo = 0;
    double pesoneto = 0;
    double pesobruto = 0;
    double num_doc = 0;
    QString conoc;
    QString tipo_manif;
    QString nro_manif;
    QString fecha;
    QString nro_conoc;
    QString linea;
    QString depo;
    QString nro_stock;
    int tipo_trans = 0;
    QString dep_entr;
    int ano_mov = 0;
    double a_incluir = 0;
    double a_deducir = 0;
    QString items; // at most 40 characters are written
    std::vector<Empadronamiento> empadronamientos;
};

// What is left to dispatch of a line: its quantity, and its value in proportion.
struct SaldoItem {
    double cantidad = 0;
    double valor = 0;
};

class ItemsFactura
{
public:
    // Adds acuerdo, pesoneto and pesobruto to D0000003 when missing.
    explicit ItemsFactura(data::Conexion* db);

    // Replaces every line of invoice cod; the position in the vector is the line number. Each line's
    // text is cut to what is written, and its new registrations get their codes.
    void guardo(int cod, std::vector<ItemFactura>& items, const Avance& avance);
    // The same rows as guardo in a few multi-row inserts, at most por_sentencia lines to a statement.
    // False, with nothing written, when a line has registrations: guardo writes those.
    [[nodiscard]] bool guardo_en_bloque(int cod, std::vector<ItemFactura>& items, const Avance& avance,
                                        int por_sentencia);
    // Rewrites the transport fields of the line (its factura and item).
    void actualizo_transporte(const ItemFactura& it);

    // The invoice's lines in order, each with its registrations and their values.
    std::vector<ItemFactura> leo(int f, const Avance& avance);
    // One line of the invoice, with its registrations (their values when asked).
    std::optional<ItemFactura> leo(int f, int i, bool con_valores);
    // The quantity customs operations dispatched of the line.
    double doy_cant_desp(int f, int i);
    // Both 0 when the line does not exist.
    SaldoItem doy_saldos_del_item(int factura, int it);

private:
    void borro_empadronamientos_sobrantes(int cod, int total);

    data::Base m_base;
    Empadronamientos m_empadronamientos;
};

} // namespace records
