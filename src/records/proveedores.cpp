#include "records/proveedores.h"

#include "data/sentencias.h"
#include "data/transaccion.h"
#include "records/vigencia.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::ejecuto_si_puedo;
using data::lleno_lista;
using data::n;
using data::un_entero;
using data::un_texto;

Proveedores::Proveedores(data::Conexion* db) : cons(std::make_unique<Consulta>(db, true))
{
    const QSet<QString> columnas = data::columnas_de(*cons, QStringLiteral("D0000007"));
    if (!columnas.contains(QStringLiteral("desde")))
        agrego_columnas_vigencia(*cons, QStringLiteral("D0000007"),
                                 QStringLiteral("D0000007XDA on D0000007 (desde,hasta)"));
    data::agrego_columnas(*cons, QStringLiteral("D0000007"), columnas, {{"rut", "varchar(12)"}});
    inicializo();
}

Proveedores::~Proveedores() = default;

void Proveedores::inicializo()
{
    nombre.clear();
    direccion.clear();
    telefono.clear();
    nro_doc.clear();
    ciudad.clear();
    cod_postal.clear();
    fax.clear();
    email.clear();
    codigo = 0;
    pais = 0;
    nivel = 0;
    tipo_doc = 0;
    desde = QDateTime(QDate::currentDate(), QTime(0, 0));
    hasta = data::fecha_2040();
}

bool Proveedores::cargo(int cod)
{
    bool hay = abro(*cons, {QStringLiteral("select * from D0000007 where codigo=") + n(cod)});
    if (hay) {
        const Consulta& c = *cons;
        nombre = c.FieldByName(QStringLiteral("nombre")).AsString();
        codigo = c.FieldByName(QStringLiteral("codigo")).AsInteger();
        direccion = c.FieldByName(QStringLiteral("direccion")).AsString();
        telefono = c.FieldByName(QStringLiteral("telefono")).AsString();
        pais = c.FieldByName(QStringLiteral("pais")).AsInteger();
        nivel = c.FieldByName(QStringLiteral("nivel")).AsInteger();
        nro_doc = c.FieldByName(QStringLiteral("numero")).AsString();
        tipo_doc = c.FieldByName(QStringLiteral("tipo_doc")).AsInteger();
        ciudad = c.FieldByName(QStringLiteral("ciudad")).AsString();
        cod_postal = c.FieldByName(QStringLiteral("cod_postal")).AsString();
        fax = c.FieldByName(QStringLiteral("fax")).AsString();
        email = c.FieldByName(QStringLiteral("email")).AsString();
        Rut = c.FieldByName(QStringLiteral("rut")).AsString();
        desde = data::fecha_de_yyyymmdd(c.FieldByName(QStringLiteral("desde")).AsString());
        hasta = data::fecha_de_yyyymmdd(c.FieldByName(QStringLiteral("hasta")).AsString());
        excel = c.FieldByName(QStringLiteral("exceldua")).AsInteger() == 1;
    }
    cons->Close();
    return hay;
}

void Proveedores::salvo()
{
    data::Transaccion transaccion(cons->Database());
    Consulta& c = *cons;
    if (codigo == 0) {
        ejecuto(c, {QStringLiteral("insert into D0000007 (nombre) values (") + c.StrQuoted(nombre) +
                    QLatin1Char(')')});
        if (abro(c, {QStringLiteral("select codigo from D0000007 where nombre=") + c.StrQuoted(nombre)}))
            codigo = c.FieldByName(QStringLiteral("codigo")).AsInteger();
        c.Close();
    }
    auto q = [&](const QString& s) { return c.StrQuoted(s) + QLatin1Char(','); };
    ejecuto(c,
            {QStringLiteral("update D0000007 set nombre=") + q(nombre),
             QStringLiteral("direccion=") + q(direccion), QStringLiteral("telefono=") + q(telefono),
             QStringLiteral("pais=") + n(pais) + QLatin1Char(','),
             QStringLiteral("nivel=") + n(nivel) + QLatin1Char(','), QStringLiteral("numero=") + q(nro_doc),
             QStringLiteral("ciudad=") + q(ciudad), QStringLiteral("cod_postal=") + q(cod_postal),
             QStringLiteral("fax=") + q(fax), QStringLiteral("email=") + q(email),
             QStringLiteral("rut=") + q(Rut), QStringLiteral("desde=") + q(data::fecha_yyyymmdd(desde)),
             QStringLiteral("hasta=") + q(data::fecha_yyyymmdd(hasta)),
             QStringLiteral("tipo_doc=") + n(tipo_doc), QStringLiteral(" where codigo=") + n(codigo)});
    transaccion.confirmo();
}

int Proveedores::doy_codigo(const QString& nom)
{
    return un_entero(*cons,
                     {QStringLiteral("select codigo from D0000007 where nombre=") + cons->StrQuoted(nom)},
                     QStringLiteral("codigo"));
}

QString Proveedores::doy_nombre(int cod)
{
    return un_texto(*cons, {QStringLiteral("select nombre from D0000007 where codigo=") + n(cod)},
                    QStringLiteral("nombre"));
}

int Proveedores::doy_codigo_Por_Rut(const QString& rut)
{
    return un_entero(*cons, {QStringLiteral("select codigo from D0000007 where rut=") + cons->StrQuoted(rut)},
                     QStringLiteral("codigo"));
}

bool Proveedores::es_nacional(int cod)
{
    return un_entero(*cons, {QStringLiteral("select pais from D0000007 where codigo=") + n(cod)},
                     QStringLiteral("pais")) == 858;
}

bool Proveedores::es_nacional_nombre(const QString& nom)
{
    return un_entero(*cons,
                     {QStringLiteral("select pais from D0000007 where nombre=") + cons->StrQuoted(nom)},
                     QStringLiteral("pais")) == 858;
}

bool Proveedores::existe(const QString& nom, int cod)
{
    return abro(*cons, {QStringLiteral("select * from D0000007"), QStringLiteral("where codigo<>") + n(cod),
                        QStringLiteral("and nombre=") + cons->StrQuoted(nom)});
}

void Proveedores::baja(int cp)
{
    data::Transaccion transaccion(cons->Database());
    ejecuto(*cons, {QStringLiteral("delete from D0000003"),
                    QStringLiteral("where factura in (select codigo from D0000002 where proveedor=") + n(cp) +
                        QLatin1Char(')')});
    ejecuto(*cons, {QStringLiteral("delete from D0000002 where proveedor=") + n(cp)});
    ejecuto(*cons, {QStringLiteral("delete from D0000007 where codigo=") + n(cp)});
    ejecuto(*cons, {QStringLiteral("delete from D0000004 where proveedor=") + n(cp)});
    transaccion.confirmo();
}

void Proveedores::cargo_combo_extranjeros(data::Lista& lista, const QDateTime& fecha_vigencia,
                                          const QString& where)
{
    cargo_combo_extranjeros(*cons, lista, fecha_vigencia, where);
}

void Proveedores::cargo_combo_extranjeros(Consulta& q, data::Lista& lista, const QDateTime& fecha_vigencia,
                                          const QString& where)
{
    lista.Clear();
    QStringList l{QStringLiteral("select codigo, nombre from D0000007 where pais<>858")};
    if (!where.isEmpty())
        l << QStringLiteral("and ") + where; // a complete condition built by the caller with texto_sql
    l << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre");
    lleno_lista(q, l, lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

void Proveedores::cargo_combo(data::Lista& lista, const QDateTime& fecha_vigencia)
{
    lista.Clear();
    lleno_lista(
        *cons,
        QStringList{QStringLiteral("select codigo, nombre from D0000007"), QStringLiteral("where codigo>0")}
            << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre"),
        lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

void Proveedores::cargo_combo_ExcelDua(data::Lista& lista, const QDateTime& fecha_vigencia)
{
    lista.Clear();
    lleno_lista(
        *cons,
        QStringList{QStringLiteral("select codigo, nombre from D0000007"), QStringLiteral("where exceldua=1")}
            << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre"),
        lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

void Proveedores::Cargo_combo_Zf(data::Lista& lista, const QDateTime& fecha_vigencia)
{
    lista.Clear();
    lista.Add(QString(), 0);
    lleno_lista(*cons,
                QStringList{QStringLiteral("select codigo, nombre from D0000007"),
                            QStringLiteral("where codigo>0"), QStringLiteral("and pais>=900")}
                    << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre"),
                lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

void Proveedores::Cargo_Combo_Con_Facturas_Con_Saldo(data::Lista& Combo, const QDateTime& fecha_vigencia,
                                                     const QString& NombreProv)
{
    Combo.Clear();
    lleno_lista(*cons,
                QStringList{QStringLiteral("select p.codigo, p.nombre from D0000007 p, D0000002 f"),
                            QStringLiteral("where p.codigo>0"), QStringLiteral("and p.codigo=f.proveedor"),
                            QStringLiteral("and f.saldo='T'")}
                    << lineas_vigencia(fecha_vigencia, QStringLiteral("p."))
                    << QStringLiteral("group by p.codigo,p.nombre") << QStringLiteral("order by p.nombre"),
                Combo, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
    Combo.SetItemIndex(-1);
    for (int i = 0; i < Combo.Count(); ++i)
        if (Combo.Texto(i) == NombreProv) {
            Combo.SetItemIndex(i);
            break;
        }
}

void Proveedores::cargo_combo_por_ncm(const QString& posicion, data::Lista& lista)
{
    lista.Clear();
    QStringList l;
    if (!posicion.contains(QLatin1Char(' ')))
        l << QStringLiteral("select p.nombre from D0000007 p,D0000004 m")
          << QStringLiteral("where p.codigo=m.proveedor and ")
          << QStringLiteral("m.posicion=") + cons->StrQuoted(posicion) << QStringLiteral("group by p.nombre");
    else
        l << QStringLiteral("select p.nombre from D0000007 p");
    l << QStringLiteral("order by p.nombre");
    lleno_lista(*cons, l, lista, QStringLiteral("nombre"));
}

void Proveedores::cargo_combo_con_ncm(data::Lista& lista, const QString& posicion, int unidad_com)
{
    const QString anterior = lista.TextoSeleccionado();
    lista.Clear();
    QStringList l{QStringLiteral("select distinct (p.nombre) from D0000007 p ,D0000004 m"),
                  QStringLiteral("where m.proveedor=p.codigo"), QStringLiteral("and m.posicion >'!'")};
    if (!posicion.contains(QLatin1Char(' ')))
        l << QStringLiteral("and m.posicion=") + cons->StrQuoted(posicion);
    if (unidad_com != 0) l << QStringLiteral("and m.uc=") + n(unidad_com);
    // The engines name the distinct column differently; the first column is the name.
    lleno_lista(*cons, l, lista, 0);
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Texto(i) == anterior) lista.SetItemIndex(i);
}

void Proveedores::cargo_combo_nacionales(data::Lista& lista)
{
    lista.Clear();
    lleno_lista(
        *cons,
        {QStringLiteral("select nombre from D0000007 where pais=858"), QStringLiteral("order by nombre")},
        lista, QStringLiteral("nombre"));
}

void Proveedores::cargo_combo_especial(data::Lista& lista, int nacionales)
{
    lista.Clear();
    QStringList l{QStringLiteral("select nombre,codigo from D0000007")};
    if (nacionales == 1)
        l << QStringLiteral("where pais<>858");
    else if (nacionales == 2)
        l << QStringLiteral("where pais=858");
    l << QStringLiteral("order by nombre");
    lleno_lista(*cons, l, lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

void Proveedores::cargo_mercaderias(data::Filas& lista, int codP, const QString& ncm, const QString& desc)
{
    lista.Clear();
    QStringList l{QStringLiteral("select * from D0000004"), QStringLiteral("where proveedor = ") + n(codP)};
    if (!desc.isEmpty()) {
        const QString q = cons->StrQuoted(QLatin1Char('%') + desc + QLatin1Char('%'));
        l << QStringLiteral("and ((nombre like ") + q + QStringLiteral(") or (desc_dna like ") + q +
                 QStringLiteral(") or (desc_dni like ") + q + QStringLiteral("))");
    }
    if (!ncm.isEmpty())
        l << QStringLiteral("and posicion like ") +
                 cons->StrQuoted(QLatin1Char('%') + ncm + QLatin1Char('%'));
    l << QStringLiteral("order by posicion ");
    abro(*cons, l);
    while (!cons->Eof()) {
        lista.Add({cons->FieldByName(QStringLiteral("posicion")).AsString(),
                   cons->FieldByName(QStringLiteral("nombre")).AsString(),
                   cons->FieldByName(QStringLiteral("desc_dna")).AsString(),
                   cons->FieldByName(QStringLiteral("desc_dni")).AsString()});
        cons->Next();
    }
    cons->Close();
}

void Proveedores::cambioEstadoExcelDua(int cod, int estado)
{
    ejecuto(*cons, {QStringLiteral("update D0000007 set exceldua=") + n(estado),
                    QStringLiteral("where codigo=") + n(cod)});
}

void Proveedores::cargarLista(data::Filas& lista, const QString& nombreBuscar)
{
    lista.Clear();
    abro(*cons, {QStringLiteral("select codigo, nombre "), QStringLiteral("from D0000007"),
                 QStringLiteral("where nombre like ") +
                     cons->StrQuoted(QLatin1Char('%') + nombreBuscar + QLatin1Char('%')),
                 QStringLiteral("order by nombre")});
    while (!cons->Eof()) {
        const int cod = cons->FieldByName(QStringLiteral("codigo")).AsInteger();
        lista.Add({cons->FieldByName(QStringLiteral("nombre")).AsString()}, QVariant(), cod);
        cons->Next();
    }
    cons->Close();
}

} // namespace records
