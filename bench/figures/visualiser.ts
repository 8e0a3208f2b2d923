import { fileURLToPath } from 'node:url';
import type { Page } from 'puppeteer-core';
import { build, type Rollup } from 'vite';
import { eventually, sleep } from '../../tests/window/desktop.ts';
import { Run, User } from '../../tests/window/program.ts';
import { SimulatedUnit } from '../../tests/window/unit.ts';
import {
  type Trail,
  visualiserStyles,
} from '../../web/src/features/visualiser/visualiserStyles.ts';
import type { carryTrail as CarryTrail } from '../../web/src/features/visualiser/trail.ts';
import type { Figure } from '../table.ts';
import { connected, playCard, rememberUnit } from '../window.ts';

const measureMs = 3_000;
const share = 0.8;

/** Runs in the page: the frames that it draws in a second, over `ms` milliseconds. */
function frameRate(ms: number): Promise<number> {
  return new Promise((done) => {
    let frames = 0;
    let first = 0;
    const step = (now: number) => {
      if (frames === 0) first = now;
      frames += 1;
      if (now - first < ms) requestAnimationFrame(step);
      else done(((frames - 1) * 1000) / (now - first));
    };
    requestAnimationFrame(step);
  });
}

/**
 * The program's own carrying of a frame into the next, built for the page as one script that
 * leaves `carryTrail` on the window: the floor measures that step as the stage takes it.
 */
async function trailScript(): Promise<string> {
  const built = await build({
    configFile: false,
    logLevel: 'silent',
    build: {
      write: false,
      minify: false,
      lib: {
        entry: fileURLToPath(
          new URL('../../web/src/features/visualiser/trail.ts', import.meta.url),
        ),
        formats: ['iife'],
        name: 'corvaniBenchTrail',
      },
    },
  });
  const [output] = (Array.isArray(built) ? built : [built]) as Rollup.RollupOutput[];
  const chunk = output?.output.find((file) => file.type === 'chunk');
  if (!chunk) throw new Error('The trail was not built for the page.');
  return `${chunk.code}\nwindow.carryTrail = corvaniBenchTrail.carryTrail;`;
}

/**
 * Runs in the page: the stage's carrying of the last frame into the next, alone, on a canvas over
 * the whole window, at the stage's pixel ratio, at a middling loudness, then the darkening that
 * follows it on the stage.
 */
function trailAlone(ms: number, trail: Trail): Promise<number> {
  const { carryTrail } = window as unknown as { carryTrail: typeof CarryTrail };
  const canvas = document.createElement('canvas');
  canvas.style.cssText = 'position: fixed; inset: 0; width: 100%; height: 100%; z-index: 99999';
  document.body.append(canvas);
  const ratio = Math.min(devicePixelRatio || 1, 1.25);
  canvas.width = Math.round(canvas.clientWidth * ratio);
  canvas.height = Math.round(canvas.clientHeight * ratio);
  const context = canvas.getContext('2d');
  let drawing = true;
  const draw = () => {
    if (!drawing || !context) return;
    const { width, height } = canvas;
    carryTrail(canvas, context, trail, 0.5);
    context.fillStyle = 'rgba(0, 0, 0, 0.07)';
    context.fillRect(0, 0, width, height);
    requestAnimationFrame(draw);
  };
  requestAnimationFrame(draw);
  return new Promise((done) => {
    let frames = 0;
    let first = 0;
    const step = (now: number) => {
      if (frames === 0) first = now;
      frames += 1;
      if (now - first < ms) {
        requestAnimationFrame(step);
        return;
      }
      drawing = false;
      canvas.remove();
      done(((frames - 1) * 1000) / (now - first));
    };
    requestAnimationFrame(step);
  });
}

const captionOf = (page: Page) =>
  page.$eval('.visualiser-stage .caption', (caption) => caption.textContent?.split('·')[0]?.trim());

/** Each style of the full-window visualiser, against the carrying of its frames alone. */
export async function visualiser(): Promise<Figure[]> {
  const unit = await SimulatedUnit.start('helix', [], { clockRuns: true });
  const user = new User();
  rememberUnit(user, unit);
  const run = Run.start(user);
  try {
    const page = await connected(run);
    await playCard(run);
    await sleep(1_000);
    await page.evaluate(await trailScript());
    const floors: number[] = [];
    for (const { trail } of visualiserStyles) {
      floors.push(await page.evaluate(trailAlone, measureMs, trail));
    }
    await page.keyboard.press('v');
    await page.waitForSelector('.visualiser-stage .caption');
    await sleep(1_000); // Its fading in.
    const figures: Figure[] = [];
    for (const [place, style] of visualiserStyles.entries()) {
      const name = (await captionOf(page)) ?? '';
      if (name !== style.name) throw new Error(`The stage shows ${name}, not ${style.name}.`);
      const rate = await page.evaluate(frameRate, measureMs);
      const floor = floors[place] ?? 0;
      figures.push({
        name: `visualiser style ${name}`,
        measured: `${rate.toFixed(1)} frames/s`,
        floor: `${floor.toFixed(1)} frames/s, trail alone`,
        limit: `${(share * floor).toFixed(1)} frames/s`,
        passes: rate >= share * floor,
      });
      await page.keyboard.press('ArrowRight');
      await eventually(async () => (await captionOf(page)) !== name, 'the next style');
      await sleep(300);
    }
    return figures;
  } finally {
    await run.stop();
    await unit.stop();
  }
}
