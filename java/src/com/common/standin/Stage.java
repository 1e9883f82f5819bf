package com.common.standin;

import com.common.android.ads.jni.BannerAdsJni;
import com.common.android.ads.jni.InterstitialAdsJni;
import com.common.android.analyticscenter.AnalyticsCenterJni;
import com.common.android.moregame.MoreGamesJni;
import com.common.android.newsblast.NewsBlast;
import com.common.android.permission.PermissionJNI;
import com.common.android.system.SystemFunction;
import com.common.jni.AndroidAgent;
import java.util.Set;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * Creates the stand-in objects and hands each to native code through its native init, as the
 * activity layer does on a phone. Settings come from system properties given when the JVM starts:
 * standin.behaviour ("phone" or "scripted"), standin.storage (the storage path the phone answers),
 * standin.assets (the asset root the phone lists), standin.adMillis (how long an interstitial
 * stays open on the phone).
 */
public final class Stage {
    private static final Object timerLock = new Object();
    private static volatile boolean scripted;
    private static ScheduledExecutorService timer;

    private static BannerAdsJni bannerAds;
    private static InterstitialAdsJni interstitialAds;
    private static AnalyticsCenterJni analytics;
    private static PermissionJNI permission;
    private static SystemFunction systemFunction;
    private static NewsBlast newsBlast;
    private static MoreGamesJni moreGames;
    private static AndroidAgent agent;

    private static final Set<String> EVENTS = Set.of(
            "BannerAdsJni.nativeOnBannerLoaded", "BannerAdsJni.nativeOnBannerFailed",
            "BannerAdsJni.nativeOnBannerClicked", "BannerAdsJni.nativeOnBannerCollapsed",
            "BannerAdsJni.nativeOnBannerExpanded", "InterstitialAdsJni.nativeOnInterstitialLoaded",
            "InterstitialAdsJni.nativeOnInterstitialFailed", "InterstitialAdsJni.nativeOnInterstitialClicked",
            "InterstitialAdsJni.nativeOnInterstitialCollapsed", "InterstitialAdsJni.nativeOnInterstitialExpanded",
            "PermissionJNI.nativeNotifyGranted", "SystemFunction.nativeNotifyNetworkIsReady",
            "SystemFunction.nativeDestroy", "NewsBlast.nativeDestroy", "MoreGamesJni.nativeMoreGamesIconDownloaded",
            "AndroidAgent.callBack", "AndroidAgent.nativeDestroy");

    private Stage() {}

    /** Called once by the activity. */
    public static synchronized void start() {
        useBehaviour("scripted".equals(System.getProperty("standin.behaviour", "phone")));
        create();
    }

    /**
     * Switches the behaviour (tests try the phone one too). Leaving the phone behaviour stops its
     * timer first and waits for a task that is running, so no late phone event reaches a scripted
     * test.
     */
    static void useBehaviour(boolean scriptedBehaviour) {
        ScheduledExecutorService stopped = null;
        synchronized (timerLock) {
            scripted = scriptedBehaviour;
            if (scripted) {
                stopped = timer;
                timer = null;
            } else if (timer == null) {
                timer = Executors.newSingleThreadScheduledExecutor(task -> {
                    Thread thread = new Thread(task, "StandInTimer");
                    thread.setDaemon(true);
                    return thread;
                });
            }
        }
        if (stopped != null) {
            stopped.shutdownNow();
            try {
                stopped.awaitTermination(10, TimeUnit.SECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    /** Hands fresh objects to native code (the old system-function, news-blast and helper bridges are destroyed first). */
    public static synchronized void restart() {
        if (systemFunction != null) {
            systemFunction.nativeDestroy();
        }
        if (newsBlast != null) {
            newsBlast.nativeDestroy();
        }
        if (agent != null) {
            agent.nativeDestroy();
        }
        create();
    }

    private static void create() {
        bannerAds = new BannerAdsJni();
        bannerAds.nativeInit();
        interstitialAds = new InterstitialAdsJni();
        interstitialAds.nativeInit();
        analytics = new AnalyticsCenterJni();
        analytics.nativeInit();
        permission = new PermissionJNI();
        permission.nativeInit();
        systemFunction = new SystemFunction();
        systemFunction.nativeInit();
        newsBlast = new NewsBlast();
        newsBlast.nativeInit();
        moreGames = new MoreGamesJni();
        moreGames.nativeInit();
        agent = new AndroidAgent();
        agent.nativeInit();
        if (!scripted) {
            interstitialAds.startLoading();
        }
    }

    public static boolean scripted() {
        return scripted;
    }

    static boolean isEvent(String event) {
        return EVENTS.contains(event);
    }

    static synchronized void dispatch(String event, String[] args) {
        switch (event) {
            case "BannerAdsJni.nativeOnBannerLoaded": bannerAds.nativeOnBannerLoaded(); break;
            case "BannerAdsJni.nativeOnBannerFailed": bannerAds.nativeOnBannerFailed(arg(args, 0)); break;
            case "BannerAdsJni.nativeOnBannerClicked": bannerAds.nativeOnBannerClicked(); break;
            case "BannerAdsJni.nativeOnBannerCollapsed": bannerAds.nativeOnBannerCollapsed(); break;
            case "BannerAdsJni.nativeOnBannerExpanded": bannerAds.nativeOnBannerExpanded(); break;
            case "InterstitialAdsJni.nativeOnInterstitialLoaded": interstitialAds.nativeOnInterstitialLoaded(); break;
            case "InterstitialAdsJni.nativeOnInterstitialFailed":
                interstitialAds.nativeOnInterstitialFailed(arg(args, 0));
                break;
            case "InterstitialAdsJni.nativeOnInterstitialClicked": interstitialAds.nativeOnInterstitialClicked(); break;
            case "InterstitialAdsJni.nativeOnInterstitialCollapsed":
                interstitialAds.nativeOnInterstitialCollapsed();
                break;
            case "InterstitialAdsJni.nativeOnInterstitialExpanded":
                interstitialAds.nativeOnInterstitialExpanded();
                break;
            case "PermissionJNI.nativeNotifyGranted":
                permission.nativeNotifyGranted(Integer.parseInt(arg(args, 0)), Boolean.parseBoolean(arg(args, 1)));
                break;
            case "SystemFunction.nativeNotifyNetworkIsReady": systemFunction.nativeNotifyNetworkIsReady(); break;
            case "SystemFunction.nativeDestroy": systemFunction.nativeDestroy(); break;
            case "NewsBlast.nativeDestroy": newsBlast.nativeDestroy(); break;
            case "MoreGamesJni.nativeMoreGamesIconDownloaded": moreGames.nativeMoreGamesIconDownloaded(); break;
            case "AndroidAgent.callBack": {
                String[] values = new String[Math.max(0, args.length - 1)];
                System.arraycopy(args, Math.min(1, args.length), values, 0, values.length);
                agent.callBack(Integer.parseInt(arg(args, 0)), values);
                break;
            }
            case "AndroidAgent.nativeDestroy": agent.nativeDestroy(); break;
            default: throw new IllegalArgumentException("unknown event " + event);
        }
    }

    private static String arg(String[] args, int index) {
        return index < args.length ? args[index] : null;
    }

    // ---- Helpers of the phone behaviour -------------------------------------------------------

    /** Runs the task on the stand-ins' timer thread after the delay (phone behaviour only). */
    public static void later(long milliseconds, Runnable task) {
        synchronized (timerLock) {
            if (timer != null) {
                timer.schedule(task, milliseconds, TimeUnit.MILLISECONDS);
            }
        }
    }

    public static long adMillis() {
        return Long.getLong("standin.adMillis", 1500L);
    }

    public static String property(String name) {
        return System.getProperty(name, "");
    }

    /** What the phone behaviour shows (alerts, toasts, analytics): a line on standard error. */
    public static void log(String line) {
        System.err.println("[java] " + line);
    }
}
