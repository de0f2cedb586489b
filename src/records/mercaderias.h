#pragma once
// The broker's goods catalogue (table D0000004): a goods record as a value with its textile and
// footwear details, and the store that reads and writes it, the generic DNI records of DUA00135
// among its look-ups.
#include "data/base.h"
#include "data/fechas.h"
#include "data/opcion.h"
#include "data/sentencias.h"
#include "records/datos_calzado.h"
#include "records/datos_tejido.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace data
{
class RespuestasLeidas;
}

namespace records
{

// The empty position of a masked position field.
inline const QString kPosicionVacia = QStringLiteral("    .  .  .  ");

struct PosicionesMercaderia {
    QString ncm;
    QString nadi;
    QString naladi;
    QString naladisa;
    QString nabalalc;
    QString ncm_acuerdo;
};

struct Mercaderia {
    int codigo = 0; // 0: not stored yet
    QString nombre; // unique per supplier
    int proveedor = 0;
    PosicionesMercaderia p; // column posicion: p.ncm
    bool analisis = false;  // "T"/"F"
    bool latu = false;
    bool imesi = false;
    int unid_com = 0; // column uc
    QString cod_prod;
    double peso = 0;
    int aper_prod = 0;
    int aper_insu = 0;
    QString constitutivo;
    QString tnan;
    QString codigo_merca; // the supplier's article code
    QString desc_dna;
    QString aper_inac;
    QString aper_latu;
    QString aper_inape;
    QString aper_detrac;
    QString aper_fis;
    QString aper_sul;
    QString aper_imeba;
    QString aper_imemev;
    QString aper_imeinia;
    QString aper_mgap;
    QString aper_arroz;
    QString aper_aets;
    QString ModeloLatu;
    bool ocultar_nueva_fact = false; // 1/0
    QString desc_dni;
    QDateTime desde = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime hasta = data::fecha_2040();
    bool etiquetado_dec = false;    // 1/0
    bool peso_rebaja_oblig = false; // 1/0
    int codtejido = 0;              // generic DNI record in use; 0 or less: none
    // Loaded: the goods' own textile row, or the generic record codtejido names. Saved as the
    // goods' own row when den_comercial is not empty.
    DatoTejido tejido;
    DatoCalzado calzado; // saved when usuario is above 0

    // desc_dni unless blank, else nombre.
    QString nombre_dni() const;
};

// What an invoice line takes from its goods record.
struct DatosAltaItem {
    QString posicion;
    bool latu = false;
    double peso = 0;
    QString nombre;
    QString nombre_dni; // column desc_dni
    int codtejido = 0;
    QString constitutivo;
};

// A row of the catalogue as the office classified it: whose article, described how, at which
// position, since when.
struct ArticuloCatalogado {
    int proveedor = 0;
    QString nombre_proveedor; // empty when the supplier is gone
    QString codigo_merca;
    QString desc_dna;
    QString nombre;
    QString posicion;
    QDate desde; // invalid when the column holds no date
};

// A goods record as the import finds it by the supplier's article code.
struct ArticuloDeProveedor {
    int codigo = 0;
    QString codigo_merca;
    QString posicion;
};

// A row of DUA00135 as the import's generic DNI questions read it.
struct RegistroDni {
    int codigo = 0;
    QString nombre;
    std::optional<QString> posicion; // none: a null position, which no position matches
    bool generico = false;           // mercaderia 0 and a name: what "nombre=... and mercaderia=0" finds
};

class Mercaderias
{
public:
    // Brings DUA00135 and D0000004 up to date; only a failing validity back-fill raises.
    explicit Mercaderias(data::Conexion* db);
    ~Mercaderias();

    // The goods with their details; nothing when there is no such goods record.
    std::optional<Mercaderia> leo(int codigo);
    // Reads the goods records of these codes with their textile and footwear details in a few
    // statements, as answers to the statements leo runs for them. A record whose answer would be
    // ambiguous one by one (details on more than one row, composition rows without a clear order)
    // or that is missing gets none: leo reads it itself. They answer leo, each once, until the
    // next call or olvido_lectura_en_bloque.
    void leo_en_bloque(const QVector<int>& codigos);
    void olvido_lectura_en_bloque();
    // The supplier's goods of that article code (code 0 is no goods record), or of that name.
    std::optional<Mercaderia> leo_por_codigo_merca(int proveedor, const QString& codigo_merca);
    std::optional<Mercaderia> leo_por_nombre(int proveedor, const QString& nombre);
    // The goods' own columns read over m (aper_aets and the details as m has them); false, m
    // untouched, when the goods record is gone.
    bool releo_columnas(int codigo, Mercaderia& m);

    // Stores the record and its details in one transaction (the caller's when one is open);
    // afterwards m.codigo is the goods code. False, with nothing written, when another goods record
    // of the supplier already has this name, or when a newly inserted row cannot be found again by
    // name and supplier (in a transaction of the caller's, that insert waits for its rollback).
    // motivo() says which; a caller saving an invoice must stop on false.
    [[nodiscard]] bool guardo(Mercaderia& m);
    const QString& motivo() const { return m_motivo; }
    // The columns guardo writes with their literals, in its order; a new record's multi-row insert
    // writes the same ones (with proveedor), so that both forms store the same row.
    QVector<data::ColumnaSql> columnas_sql(const Mercaderia& m) const;
    // The connection of the goods, for the statements a save runs beside the store.
    data::Conexion* conexion() const { return m_base.conexion(); }

    // 0, empty or the empty position when there is none.
    int doy_codigo_por_codigo_merca(const QString& codigo_merca, int proveedor);
    int doy_codigo(const QString& nombre, int proveedor);
    QString doy_ncm_por_codigo(int codigo);
    QString doy_nombre_por_codigo(int codigo);
    QString doy_ModeloLatu(int codigo);
    // The goods of item i of invoice f.
    int doy_codigo_por_factura(int f, int i);
    QString doy_ncm_por_factura(int f, int i);
    QString doy_nombre_por_factura(int f, int i);
    // The unit weight is never read: always 0.
    static double doy_peso_mercaderia(int) { return 0; }
    std::optional<DatosAltaItem> datos_alta_item(int codigo);
    // Whether another goods record of the supplier (another code) has that name.
    bool existe_mercaderia(int proveedor, const QString& nombre, int codigo);
    // Whether the textile row (the generic record when codigo_generico is positive) has a
    // commercial denomination; whether the footwear row has a usuario.
    bool tiene_datos_tejido(int codigo_mercaderia, int codigo_generico);
    bool tiene_datos_calzado(int codigo_mercaderia);

    // Lists of the supplier's goods. A position that still holds a blank narrows nothing.
    // By name, each entry's code the goods code; ocultar leaves out those hidden from new invoices;
    // fecha_vigencia narrows only while the validity switch is on.
    std::vector<data::Opcion> lista(int proveedor, const QDateTime& fecha_vigencia, const QString& posicion,
                                    bool ocultar);
    // Names of those with a complete position, narrowed by commercial unit (not when 0).
    QStringList nombres_con_ncm(int proveedor, const QString& posicion, int unidad_com);
    // Those whose name matches the filter ("*" any text), as lista gives them.
    std::vector<data::Opcion> filtradas(int proveedor, const QString& filtro);

    // The generic DNI records (DUA00135).
    // The name of the supplier's only row at that position (of either kind), "** Multiples
    // Genericos **" when there are more, empty when none.
    QString nombre_dni_generico_unico(const QString& ncm, int proveedor);
    // The code of the supplier's generic record of that name (at that position when given), or 0.
    int doy_codigo_DNI_por_Nombre_Prov_NCM(const QString& nombre, const QString& ncm, int proveedor);
    QString doy_Nombre_DNI_Generico(int codigo);
    // Reserves a new generic number: its key row is inserted.
    int nuevo_codigo_tejido_dni();
    // An empty first entry, then the names of the supplier's generic records (at that position when
    // given).
    QStringList genericos_dni(int proveedor, const QString& ncm);
    // The positions of the supplier's rows of that name; a list of one is chosen by its caller.
    QStringList posiciones_dni(int proveedor, const QString& nombre);
    void seteo_codigo_generico_dni(int codigo_mercaderia, int codigo_generico);

    // In one statement each: the supplier's goods that have an article code, by goods code; the
    // supplier's DUA00135 rows, in the engine's order.
    std::vector<ArticuloDeProveedor> articulos(int proveedor);
    std::vector<RegistroDni> registros_dni(int proveedor);

    // Every goods record of every supplier as the office classified it, in one statement: what
    // suggestions learn from.
    std::vector<ArticuloCatalogado> catalogo();

private:
    void leo_en_bloque(const QVector<int>& codigos, data::RespuestasLeidas& respuestas);
    static QStringList sentencia_carga(int codigo);
    // Reads the goods' own columns of f into m (aper_aets when asked).
    static void leo_columnas(const data::Fila& f, bool con_aper_aets, Mercaderia& m);
    std::vector<data::Opcion> opciones(const QStringList& lineas);
    QStringList textos(const QStringList& lineas, const data::Columna& columna);

    std::unique_ptr<data::RespuestasLeidas> m_leidas; // served by m_base, which goes first
    data::Base m_base;
    DatosTejido m_tejidos;
    DatosCalzado m_calzados;
    QString m_motivo;
};

} // namespace records
