// The npm package xlsx reading every cell of every worksheet; prints best ms of N runs.
const XLSX = require("xlsx");
const fs = require("fs");
const archivo = process.argv[2], veces = Number(process.argv[3] || 3);
let mejor = Infinity, celdas = 0;
for (let i = 0; i < veces; i++) {
  const t = process.hrtime.bigint();
  const libro = XLSX.read(fs.readFileSync(archivo));
  celdas = 0;
  for (const nombre of libro.SheetNames) {
    const filas = XLSX.utils.sheet_to_json(libro.Sheets[nombre], { header: 1, raw: true, defval: null });
    for (const fila of filas) for (const v of fila) { celdas++; if (v !== null) String(v); }
  }
  mejor = Math.min(mejor, Number(process.hrtime.bigint() - t) / 1e6);
}
console.log(mejor.toFixed(3) + " " + celdas);
