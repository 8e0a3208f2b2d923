/** One figure of the run: what was measured, what it is measured against, and the limit. */
export interface Figure {
  name: string;
  measured: string;
  floor: string;
  limit: string;
  passes: boolean;
  /** What else the run saw that explains the figure. */
  note?: string;
}

export const megabytes = (bytes: number) => `${(bytes / 1e6).toFixed(0)} MB`;
export const milliseconds = (ms: number) => `${ms.toFixed(ms < 10 ? 2 : 0)} ms`;
export const seconds = (ms: number) => `${(ms / 1000).toFixed(2)} s`;

export function printTable(figures: Figure[]): void {
  const rows = [
    ['figure', 'measured', 'floor', 'limit', 'result'],
    ...figures.map((figure) => [
      figure.name,
      figure.measured,
      figure.floor,
      figure.limit,
      figure.passes ? 'pass' : 'FAIL',
    ]),
  ];
  const widths = rows[0]?.map((_, column) =>
    Math.max(...rows.map((row) => row[column]?.length ?? 0)),
  );
  for (const row of rows) {
    console.log(
      row
        .map((cell, column) => cell.padEnd(widths?.[column] ?? 0))
        .join('  ')
        .trimEnd(),
    );
  }
  for (const figure of figures) {
    if (figure.note) console.log(`${figure.name}: ${figure.note}`);
  }
}
