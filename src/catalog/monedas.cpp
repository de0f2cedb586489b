/*
 * Keeps the currency table D0000010 as an in-memory TablaMemoria and answers lookups from it. The
 * constructor loads the table. When the load reports it inactive, the constructor creates the
 * table, its unique index on codigo and the seed rows in one transaction, loads again and renames
 * the Moneda field to Nombre. Most getters hand a key column, a result column and a key to the
 * shared tablas_referencia helper over that copy. lleno_arbitrajes, listoCodigoDescripcion and the
 * two setters go to the database through bd. Nothing here reloads Data after construction.
 */
#include "catalog/monedas.h"

#include "data/listas.h"
#include "data/transaccion.h"

namespace catalog
{

namespace
{

// One seed row: the code and the name written into a new table; monedas_iniciales fills the other
// columns with blanks or zeros.
struct MonedaInicial {
    int codigo;
    const char* nombre;
};

// Codes as the customs data stores them: several are not the ISO numbers (real 76, euro 902).
constexpr MonedaInicial kMonedasIniciales[] = {
    {32, "PESOS ARGENTINOS"},
    {36, "DOLARES AUSTRALIANOS"},
    {76, "REAL BRASILERO"},
    {124, "DOLARES CANADIENSES"},
    {152, "PESO CHILENO"},
    {156, "YUANES RENMIBI"},
    {208, "CORONAS DANESAS"},
    {392, "YENS JAPONESES"},
    {484, "PESO MEXICANO"},
    {554, "DOLARES NEOZELANDES"},
    {578, "CORONAS NORUEGAS"},
    {600, "GUARANI"},
    {710, "RAND SUDAFRICANO"},
    {752, "CORONAS SUECAS"},
    {756, "FRANCOS SUIZOS"},
    {826, "LIBRAS ESTERLINAS"},
    {840, "DOLARES AMERICANOS"},
    {858, "PESO URUGUAYO"},
    {862, "BOLIVAR"},
    {902, "EURO"},
    {170, "PESO COLOMBIANO"},
    {604, "NUEVO SOL PERUANO"},
    {792, "LIRA TURCA"},
    {356, "RUPIA INDIA"},
    {643, "RUBLO RUSO"},
};

// The code lleno_grilla skips; lleno_arbitrajes writes the same 840 literally into its SQL.
constexpr int kDolar = 840;

// kNombre names the field the constructor renames from Moneda, so it works on Data only; SQL
// against D0000010 still has to say moneda.
const QString kNombre = QStringLiteral("nombre");
const QString kCodigo = QStringLiteral("codigo");

} // namespace

Monedas::Monedas(data::Conexion* Db, bool Cod) : bd(std::make_unique<data::Base>(Db))
{
    data::TablasReferencia& ds = data::tablas_referencia();
    // A lambda so that the identical load can run a second time after the table has been created.
    auto carga = [&] {
        return ds.CreateDataSet(QStringLiteral("D0000010"), bd.get(), QString(), Cod, 0, QString(),
                                QString());
    };
    // The load itself tells whether the table is there: created with its rows only when it is not.
    Data = carga();
    if (!Data->activa) {
        // Table, index and rows come together or not at all, so that a failed start is retried whole.
        data::Transaccion transaccion(Db);
        try {
            creo_tabla();
            transaccion.confirmo();
        } catch (...) {
            transaccion.deshago();
            // Another program starting at the same time may have created it first.
            if (!existe_tabla()) throw;
        }
        // Reached both after a successful creation and after a failed one whose table turned out
        // to exist anyway.
        Data = carga();
    }
    // Renaming after the final load lets the helpers below find the name under nombre.
    ds.renombro_campo(QStringLiteral("Moneda"), QStringLiteral("Nombre"), *Data);
}

Monedas::~Monedas() = default;

bool Monedas::existe_tabla()
{
    // Existence is judged by whether this select on the table succeeds; no seeded currency has
    // code 0, so it asks for no rows.
    return bd->pruebo({QStringLiteral("select * from D0000010"), QStringLiteral("where codigo=0")});
}

void Monedas::creo_tabla()
{
    bd->ejecuto({QStringLiteral("CREATE TABLE D0000010 ("), QStringLiteral("codigo integer,"),
                 QStringLiteral("moneda varchar(240),"), QStringLiteral("signo varchar(3),"),
                 QStringLiteral("cod_brou integer,"), QStringLiteral("mone_fact integer,"),
                 QStringLiteral("cod_latu integer,"), QStringLiteral("codigo_dgi varchar(10))")});
    // The index comes before the rows, so a duplicate code in the seed list would make an insert
    // fail and the constructor would roll the whole creation back.
    creo_indice();
    cargo_monedas_iniciales();
}

void Monedas::creo_indice()
{
    bd->ejecuto({QStringLiteral("CREATE UNIQUE INDEX D0000010PX on D0000010 (codigo)")});
}

QStringList Monedas::monedas_iniciales()
{
    QStringList out;
    // vacio is the quoted empty text that goes into signo and codigo_dgi. The code is
    // right-justified to three places, so {32, "PESOS ARGENTINOS"} starts "VALUES( 32," followed
    // by the quoted name, vacio, 0,0,0 for cod_brou, mone_fact and cod_latu, and vacio again.
    const QString vacio = data::texto_sql(QString(), true, true);
    for (const MonedaInicial& m : kMonedasIniciales)
        out << QStringLiteral("INSERT INTO D0000010 VALUES(") + QString::number(m.codigo).rightJustified(3) +
                   QLatin1Char(',') + data::texto_sql(QString::fromLatin1(m.nombre), true, true) +
                   QLatin1Char(',') + vacio + QStringLiteral(",0,0,0,") + vacio + QLatin1Char(')');
    return out;
}

void Monedas::cargo_monedas_iniciales()
{
    // One statement per currency, run in the array order.
    for (const QString& s : monedas_iniciales())
        bd->ejecuto({s});
}

data::Opciones Monedas::opciones()
{
    return data::tablas_referencia().opciones_por_nombre(*Data);
}

int Monedas::doy_codigo(const QString& nombre)
{
    return data::tablas_referencia().doy_codigo(nombre, *Data);
}

QString Monedas::doy_nombre(int codigo)
{
    return data::tablas_referencia().doy_nombre(codigo, *Data);
}

bool Monedas::existe(int codigo)
{
    // The lookup returns the code itself, so the answer is true only for a positive code that the
    // lookup finds.
    return data::tablas_referencia().busco_entero(kCodigo, kCodigo, codigo, *Data) > 0;
}

QString Monedas::doy_nombre_latu(int codigo)
{
    return data::tablas_referencia().busco_texto(QStringLiteral("cod_latu"), kNombre, codigo, *Data);
}

QString Monedas::doy_signo(const QString& nombre)
{
    return data::tablas_referencia().busco_texto(kNombre, QStringLiteral("signo"), nombre, *Data);
}

QString Monedas::doy_signo_codigo(int cod)
{
    return data::tablas_referencia().busco_texto(kCodigo, QStringLiteral("signo"), cod, *Data);
}

int Monedas::doy_codigo_brou(const QString& nom)
{
    return data::tablas_referencia().busco_entero(kNombre, QStringLiteral("cod_brou"), nom, *Data);
}

int Monedas::doy_codigo_latu(const QString& nom)
{
    return data::tablas_referencia().busco_entero(kNombre, QStringLiteral("cod_latu"), nom, *Data);
}

int Monedas::doy_codigo_latu_por_cod(int cod)
{
    return data::tablas_referencia().busco_entero(kCodigo, QStringLiteral("cod_latu"), cod, *Data);
}

QString Monedas::doy_codigo_dgi(int codigo)
{
    return data::tablas_referencia().busco_texto(kCodigo, QStringLiteral("codigo_dgi"), codigo, *Data);
}

int Monedas::doy_codigo_signo(const QString& signo)
{
    return data::tablas_referencia().busco_entero(QStringLiteral("signo"), kCodigo, signo, *Data);
}

QString Monedas::doy_codigo_dna(int codigo)
{
    return data::tablas_referencia().busco_texto(kCodigo, QStringLiteral("cod_dna"), codigo, *Data);
}

QString Monedas::doy_codigo_externo(int codigo)
{
    return data::tablas_referencia().busco_texto(kCodigo, QStringLiteral("CodExterno"), codigo, *Data);
}

int Monedas::doy_codigo_por_externo(const QString& letras)
{
    return data::tablas_referencia().busco_entero(QStringLiteral("CodExterno"), kCodigo, letras, *Data);
}

// Builds the options from the loaded copy in table order, pairing each name with its code.
data::Opciones Monedas::por_columna(const QString& columna)
{
    data::Opciones o;
    const data::TablaMemoria& d = *Data;
    const int cf = d.columna_de(columna);
    const int cc = d.columna_de(kCodigo);
    const int cn = d.columna_de(kNombre);
    for (int f = 0; f < d.cuantas_filas(); ++f) {
        const int v = d.entero(f, cf);
        // mone_fact counts only when it equals exactly 1, while any other column counts when its
        // value is positive. For example, a mone_fact of 2 is left out, and a cod_latu of 5 is
        // kept while 0 is left out.
        if (columna == QLatin1String("mone_fact") ? v == 1 : v > 0)
            o.push_back({d.texto(f, cn), d.entero(f, cc)});
    }
    return o;
}

data::Opciones Monedas::opciones_facturacion()
{
    return por_columna(QStringLiteral("mone_fact"));
}

data::Opciones Monedas::opciones_latu()
{
    return por_columna(QStringLiteral("cod_latu"));
}

void Monedas::lleno_grilla(data::Filas& arbitrajes)
{
    // The grid is cleared first and then filled in Data order between BeginUpdate and EndUpdate.
    arbitrajes.Clear();
    const data::TablaMemoria& d = *Data;
    const int cc = d.columna_de(kCodigo);
    const int cn = d.columna_de(kNombre);
    arbitrajes.BeginUpdate();
    for (int f = 0; f < d.cuantas_filas(); ++f)
        if (d.entero(f, cc) != kDolar) arbitrajes.Add({d.texto(f, cn)});
    arbitrajes.EndUpdate();
}

void Monedas::lleno_arbitrajes(data::Filas& lista)
{
    // Unlike lleno_grilla, this reads the database, so it sees rows added since construction and
    // orders them by name.
    data::lleno_filas(
        *bd, {QStringLiteral("select moneda from D0000010 where codigo <> 840 order by moneda")}, lista);
}

void Monedas::setFacturacion(int codigo)
{
    // Sets mone_fact to 1, the one value por_columna accepts for invoicing; no method here sets it
    // back.
    bd->ejecuto({QStringLiteral("Update D0000010"), QStringLiteral("set mone_fact = ") + QString::number(1),
                 QStringLiteral("Where codigo=") + QString::number(codigo)});
}

void Monedas::set_codigo_externo(int codigo, const QString& cod_externo)
{
    // Writes the CodExterno column, which creo_tabla does not create; the external code is quoted
    // through bd->cito.
    bd->ejecuto({QStringLiteral("Update D0000010"), QStringLiteral("set CodExterno=") + bd->cito(cod_externo),
                 QStringLiteral("Where codigo=") + QString::number(codigo)});
}

void Monedas::listoCodigoDescripcion(data::Filas& lista)
{
    // Each row holds the code, then the name, ordered by name.
    data::lleno_filas(
        *bd, {QStringLiteral("select codigo, moneda from D0000010"), QStringLiteral("order by moneda")},
        lista);
}

} // namespace catalog
