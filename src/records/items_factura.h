#pragma once
// The lines of an invoice (table D0000003), each with its registrations.
#include "data/consulta.h"
#include "data/sentencias.h"
#include "records/empadronamientos.h"
#include "records/vigencia.h"

#include <functional>
#include <memory>
#include <vector>

namespace records
{

// How far a long step has gone, in per cent; an empty one is not told.
using Avance = std::function<void(int por_ciento)>;

class ItemFactura
{
public:
    explicit ItemFactura(data::Conexion* db) : lista_empad(std::make_unique<Empadronamientos>(db)), m_db(db)
    {
    }

    int factura = 0;
    int item_ = 0; // column item, the line number (C++ keeps the name item for the class)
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
    bool borrar = false;
    std::unique_ptr<Empadronamientos> lista_empad;

    // Rewrites the transport fields of this line (factura, item_) on a query of its own.
    void actualizo();

private:
    data::Conexion* m_db;
};

class ItemsFactura
{
public:
    // Adds acuerdo, pesoneto and pesobruto to D0000003 when missing.
    explicit ItemsFactura(data::Conexion* db);
    ~ItemsFactura();

    // A new line with zeros and empty texts, and an empty registration collection.
    ItemFactura* add();
    ItemFactura* getitem(int index) const { return m_items.at(size_t(index)).get(); }
    ItemFactura* insert(int i);
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Replaces every line of invoice cod; the position in the collection is the line number.
    void salvo(int cod, const Avance& avance);
    // The same rows as salvo in a few multi-row inserts, at most por_sentencia lines to a statement.
    // False, with nothing written, when a line has registrations: salvo writes those.
    [[nodiscard]] bool salvo_en_bloque(int cod, const Avance& avance, int por_sentencia);
    // The columns salvo writes of a line after its insert, with their literals, in its order.
    static QVector<data::ColumnaSql> columnas_sql(const ItemFactura& it, const data::Consulta& c);
    void cargo(int f, const Avance& avance, bool borrar_items);
    // One line of the invoice, or nullptr.
    std::unique_ptr<ItemFactura> cargo_item(int f, int i, bool cargar_valores_empad);
    double doy_cant_desp(int f, int i);
    void doy_saldos_del_item(int factura, int it, double& saldo_cant, double& saldo_valor);

private:
    void leo_item(ItemFactura& it);
    void borro_empadronamientos_sobrantes(int cod, int total);
    data::Conexion* m_db;
    std::unique_ptr<data::Consulta> cons;
    std::unique_ptr<data::Consulta> cons1;
    std::vector<std::unique_ptr<ItemFactura>> m_items;
};

} // namespace records
