#pragma once
// The broker's goods catalogue (table D0000004), with the textile and footwear details of each
// goods record and the generic DNI records of DUA00135.
#include "data/consulta.h"
#include "data/listas.h"
#include "data/sentencias.h"
#include "records/datos_calzado.h"
#include "records/datos_tejido.h"
#include "records/vigencia.h"

#include <QDateTime>
#include <memory>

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

class Mercaderias
{
public:
    // Brings D0000004 and DUA00135 up to date; only a failing validity back-fill raises.
    explicit Mercaderias(data::Conexion* db);
    ~Mercaderias();

    int codigo = 0;
    QString nombre;
    int proveedor = 0;
    PosicionesMercaderia p;
    bool analisis = false;
    bool latu = false;
    bool imesi = false;
    int unid_com = 0;
    QString cod_prod;
    double peso = 0;
    int aper_prod = 0;
    int aper_insu = 0;
    QString constitutivo;
    QString tnan;
    QString codigo_merca;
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
    bool ocultar_nueva_fact = false;
    QString desc_dni;
    QDateTime desde;
    QDateTime hasta;
    std::unique_ptr<DatosTejido> datos_tejidos;
    std::unique_ptr<DatosCalzado> datos_calzados;
    bool corresponde_datos_tejido = false;
    bool corresponde_datos_calzado = false;
    bool etiquetado_dec = false;
    bool peso_rebaja_oblig = false;
    int codtejido = 0; // generic DNI record in use; 0 or less: none

    void inicializo();
    bool cargo_mercaderia(int cod);
    // Reads the goods records of these codes with their textile and footwear details in a few
    // statements, as answers to the statements cargo_mercaderia runs for them. A record whose
    // answer would be ambiguous one by one (details on more than one row, composition rows
    // without a clear order) or that is missing gets none: cargo_mercaderia reads it itself.
    // They answer cargo_mercaderia, each once, until the next call or olvido_lectura_en_bloque.
    void leo_en_bloque(const QVector<int>& codigos);
    void olvido_lectura_en_bloque();
    int doy_codigo_por_codigo_merca(const QString& codigo, int cp);
    bool cargo_mercaderia_por_prov_y_codigo_merca(int prov, const QString& codigo_merca);

    // Stores the record and its details in one transaction (the caller's when one is open);
    // afterwards codigo is the goods code. False, with nothing written, when another goods record
    // of the supplier already has this name, or when a newly inserted row cannot be found again by
    // name and supplier (in a transaction of the caller's, that insert waits for its rollback).
    // motivo() says which; a caller saving an invoice must stop on false.
    [[nodiscard]] bool salvo();
    const QString& motivo() const { return m_motivo; }
    // The columns salvo writes with their literals, in its order; a new record's multi-row insert
    // writes the same ones (with proveedor), so that both forms store the same row.
    QVector<data::ColumnaSql> columnas_sql() const;
    // The connection of the goods, for the statements a save runs beside the record.
    data::Conexion* conexion() const { return m_db; }

    QString nombre_dni_generico_unico(const QString& NCM, int CP);
    int doy_codigo_DNI_por_Nombre_Prov_NCM(const QString& Nom, const QString& NCM, int CP);

    QString doy_ncm_por_codigo(int cod);
    QString doy_ncm_por_factura(int f, int i);
    QString doy_nombre_por_codigo(int cod);
    QString doy_nombre_por_factura(int f, int i);
    int doy_codigo_por_factura(int f, int i);
    int doy_codigo(const QString& nombre, int cp);
    bool cargo_mercaderia_por_prov_y_nombre(int prov, const QString& nom);
    bool cargo_mercaderia_items_afectados(int cod);
    double doy_peso_mercaderia(int cod) const;
    QString doy_ModeloLatu(int cod);
    void doy_datos_alta_item(int cm, QString& pos, bool& Latu, double& Peso, QString& NombreMercaderia,
                             QString& NombreMercaderiaDNI, int& CodTejido, QString& Constitutivo);
    QString nombre_dni() const;
    bool existe_mercaderia(int cp, const QString& nombre, int cod);
    bool tiene_datos_tejido(int codigo_mercaderia, int codigo_generico);
    bool tiene_datos_calzado(int codigo_mercaderia);
    void cargo_lista(int cp, const QDateTime& fecha_vigencia, data::Lista& lista, const QString& posicion,
                     bool Ocultar);
    void cargo_lista_con_ncm(int cp, data::Lista& lista, const QString& posicion, int uc);
    void cargo_combo_filtrado(int cp, data::Lista& lista, const QString& filtro);
    int nuevo_codigo_tejido_dni();
    void cargo_combo_genericos_DNI(int CP, data::Lista& combo, const QString& NCM);
    QString doy_Nombre_DNI_Generico(int Cod);
    void cargo_combo_NCMs(int CP, const QString& nombre, data::Lista& combo);
    void seteo_codigo_generico_dni(int codmerca, int CodGenerico);

private:
    void leo_en_bloque(const QVector<int>& codigos, data::RespuestasLeidas& respuestas);
    QVector<data::ColumnaSql> columnas_sql(const data::Consulta& c) const;
    static QStringList sentencia_carga(int cod);
    // Reads the goods' own columns from the open row (aper_aets when asked).
    void leo_columnas(bool con_aper_aets);
    QString m_motivo;
    data::Conexion* m_db;
    std::unique_ptr<data::RespuestasLeidas> m_leidas; // served by cons, which goes first
    std::unique_ptr<data::Consulta> cons;             // shared with the detail objects
};

} // namespace records
