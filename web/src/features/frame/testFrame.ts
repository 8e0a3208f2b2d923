import { createApp, defineComponent, h, reactive } from 'vue';
import { createUpdater, updaterKey } from '@/store/updater';
import { helixKey } from '@/store/useHelix';
import { storeForTest } from '@/store/testStore';
import AppFrame from './AppFrame.vue';
import type { SectionId } from './sections';

/**
 * The frame on a test store, with stand-ins in its slots that show what the frame gives them: the
 * library pane's section and its way to change it, the visualiser's idle flag, and how often the
 * filter was asked for.
 */
export function mountFrame(options: Parameters<typeof storeForTest>[0] = {}) {
  const test = storeForTest({ ...options, start: false });
  test.reply('app_updates_enabled', () => false);
  const updater = createUpdater(() => test.shell);
  const seen = reactive({
    section: '' as SectionId | '',
    filterFocused: 0,
    choose: (_id: SectionId) => undefined as void,
  });

  // Counted apart from `seen`, since the frame counts it while it draws.
  const drawn = { count: 0 };

  const Pane = defineComponent({
    props: { section: { type: String, required: true } },
    setup(props, { expose }) {
      expose({
        searchable: ['library', 'cd'],
        focusFilter: () => seen.filterFocused++,
      });
      return () => h('div', { class: 'pane' }, [props.section, h('input', { class: 'filter' })]);
    },
  });

  const Root = defineComponent(
    () => () =>
      h(AppFrame, null, {
        connection: () => h('div', { class: 'connection-screen' }),
        'now-playing': ({ visualise }: { visualise: () => void }) =>
          h('button', { class: 'visualise', onClick: visualise }),
        library: ({
          section,
          choose,
          pane,
        }: {
          section: SectionId;
          choose: (id: SectionId) => void;
          pane: (instance: unknown) => void;
        }) => {
          drawn.count++;
          seen.section = section;
          seen.choose = choose;
          return h(Pane, { ref: pane, section, onChoose: choose });
        },
        stage: ({ idle, close }: { idle: boolean; close: () => void }) =>
          h('div', { class: 'stage', 'data-idle': String(idle), onClick: close }),
      }),
  );

  const element = document.createElement('div');
  document.body.append(element);
  const app = createApp(Root);
  app.provide(helixKey, test.helix);
  app.provide(updaterKey, updater);
  app.mount(element);

  return {
    ...test,
    updater,
    seen,
    /** How often the frame drew its main view. */
    drawn: () => drawn.count,
    find: (selector: string) => document.querySelector<HTMLElement>(selector),
    unmount() {
      app.unmount();
      element.remove();
      test.stop();
    },
  };
}
