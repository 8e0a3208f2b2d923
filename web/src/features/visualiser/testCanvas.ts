/** The drawing state that the tests look at, as it stood when a call was made. */
export interface DrawState {
  fillStyle: unknown;
  strokeStyle: unknown;
  shadowBlur: number;
  shadowColor: string;
  lineWidth: number;
  globalAlpha: number;
  globalCompositeOperation: string;
}

export interface DrawCall {
  name: string;
  args: unknown[];
  state: DrawState;
}

const startState = (): DrawState => ({
  fillStyle: '#000',
  strokeStyle: '#000',
  shadowBlur: 0,
  shadowColor: 'transparent',
  lineWidth: 1,
  globalAlpha: 1,
  globalCompositeOperation: 'source-over',
});

/**
 * A 2D context that draws nothing and notes every call with the state it was made in; `save` and
 * `restore` keep and give back that state as a canvas does.
 */
export function recordingContext() {
  const calls: DrawCall[] = [];
  let state = startState();
  const saved: DrawState[] = [];
  const methods: Record<string, (...args: unknown[]) => unknown> = {
    save: () => saved.push({ ...state }),
    restore: () => {
      state = saved.pop() ?? state;
    },
    createLinearGradient: (...args: unknown[]) => {
      const stops: [number, string][] = [];
      return {
        args,
        stops,
        addColorStop: (at: number, colour: string) => stops.push([at, colour]),
      };
    },
  };
  const context = new Proxy(state, {
    get(_target, key: string) {
      if (key in state) return state[key as keyof DrawState];
      return (...args: unknown[]) => {
        calls.push({ name: key, args, state: { ...state } });
        return methods[key]?.(...args);
      };
    },
    set(_target, key: string, value) {
      (state as unknown as Record<string, unknown>)[key] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D;
  return {
    context,
    calls,
    named: (name: string) => calls.filter((call) => call.name === name),
    state: () => state,
  };
}
